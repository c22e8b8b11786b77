#include "framework/filedialog.h"

#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <QDir>
#include <QFileDialog>

namespace fw {
namespace {

// "csv;CSV" → "text/csv (*.csv *.CSV)"; no extensions → every file.
QString nameFilter(const FileType& type) {
    QStringList patterns;
    for (const QString& ext : type.Extensions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString clean = ext.trimmed().remove(QLatin1Char('.'));
        if (!clean.isEmpty() && !clean.contains(QLatin1Char('*')))
            patterns << QStringLiteral("*.") + clean;
    }
    if (patterns.isEmpty())
        return {};
    const QString name = type.Name().isEmpty() ? patterns.join(QLatin1Char(' ')) : type.Name();
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

std::optional<FolderItem> itemFor(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // As it was chosen: the item follows a ".." as the system does, which QFileInfo, tidying it
    // away by name, would not.
    return FolderItem(path);
}

// The folder a dialog opens in: the folder asked for when it exists, else (or when none was
// asked for) the desktop when it exists, else the home folder. A folder that does not exist
// would show up as a file name in the dialog instead.
QString startFolder(const std::optional<FolderItem>& asked) {
    for (const std::optional<FolderItem>& folder : {asked, std::optional(SpecialFolder::Desktop())})
        if (folder && folder->IsFolder())
            return folder->AbsolutePath();
    return SpecialFolder::UserHome().AbsolutePath();
}

QWidget* dialogParent() {
    Window* front = detail::frontWindow(nullptr);
    return front ? front->widget() : nullptr;
}

} // namespace

std::optional<FolderItem> OpenDialog::ShowModal() const {
    if (TestSeams::Installed()) {
        FileDialogRecord record;
        record.kind = FileDialogRecord::Kind::Open;
        record.title = m_title;
        record.initialFolder = m_initial ? m_initial->AbsolutePath() : QString();
        record.startFolder = startFolder(m_initial);
        record.filterName = m_filter.Name();
        record.filterTypeCode = m_filter.MacType();
        record.filterExtensions = m_filter.Extensions();
        const std::optional<QString> result = TestSeams::NextFileDialogResult(record);
        return result ? itemFor(*result) : std::nullopt;
    }
    const QString path = QFileDialog::getOpenFileName(dialogParent(), m_title,
                                                      startFolder(m_initial), nameFilter(m_filter));
    return itemFor(path);
}

std::optional<FolderItem> GetSaveFolderItem(const FileType& type, const QString& defaultName) {
    if (TestSeams::Installed()) {
        FileDialogRecord record;
        record.kind = FileDialogRecord::Kind::Save;
        record.filterName = type.Name();
        record.filterTypeCode = type.MacType();
        record.filterExtensions = type.Extensions();
        record.defaultName = defaultName;
        record.startFolder = startFolder(std::nullopt);
        const std::optional<QString> result = TestSeams::NextFileDialogResult(record);
        return result ? itemFor(*result) : std::nullopt;
    }
    const QString path = QFileDialog::getSaveFileName(
        dialogParent(), QString(), QDir(startFolder(std::nullopt)).filePath(defaultName),
        nameFilter(type));
    return itemFor(path);
}

} // namespace fw
