#pragma once

// File dialogs. Both are modal: the calling handler waits for the user's choice.
//
//   FileType            Name ("text/csv"), MacType ("CSV"), Extensions ("csv;CSV", ";"-separated,
//                       without dots). The dialogs offer files with those extensions (all files
//                       when there are none); the type code is kept for the record only.
//   OpenDialog          Title, InitialDirectory (a FolderItem; none = the platform's choice),
//                       Filter (a FileType). ShowModal() gives the chosen file, or no item when the
//                       user cancels. A file outside the initial folder may be chosen.
//   GetSaveFolderItem(fileType, defaultName)
//                       asks where to save, proposing `defaultName`; gives the chosen item (the
//                       file need not exist; the platform asks before replacing one), or no item
//                       when the user cancels.
//
// A dialog opens in its initial folder when that exists; otherwise, and when it has none, in the
// desktop folder when that exists, else in the home folder.
//
// Tests: each dialog takes the next scripted result (TestSeams::ScriptFileDialog(path) or
// ScriptFileDialogCancel()) and is recorded in TestSeams::FileDialogs(); see seams.h.

#include "framework/folderitem.h"

#include <QString>
#include <optional>

namespace fw {

class FileType {
public:
    FileType() = default;
    FileType(const QString& name, const QString& macType, const QString& extensions)
        : m_name(name), m_macType(macType), m_extensions(extensions) {}

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString MacType() const { return m_macType; }
    void SetMacType(const QString& code) { m_macType = code; }
    QString Extensions() const { return m_extensions; }
    void SetExtensions(const QString& extensions) { m_extensions = extensions; }

private:
    QString m_name;
    QString m_macType;
    QString m_extensions;
};

class OpenDialog {
public:
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    std::optional<FolderItem> InitialDirectory() const { return m_initial; }
    void SetInitialDirectory(const std::optional<FolderItem>& folder) { m_initial = folder; }
    FileType Filter() const { return m_filter; }
    void SetFilter(const FileType& type) { m_filter = type; }

    std::optional<FolderItem> ShowModal() const;

private:
    QString m_title;
    std::optional<FolderItem> m_initial;
    FileType m_filter;
};

std::optional<FolderItem> GetSaveFolderItem(const FileType& type, const QString& defaultName);

} // namespace fw
