#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A failure shows a text as the text it is, not as its bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zt {

// Where the fixture bundle's Resources come from.
enum class BundleContents { Full, Empty, Missing };

// Base fixture for every test that touches the program: a fresh temporary home folder (HOME),
// and a fixture bundle laid out like the real one (<bundle>/bin/Zelvorin, <bundle>/Resources)
// whose contents the test controls.
class ZelvorinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary home folder; $HOME names it for the whole test. Many users reach their home
    // through symbolic links (a linked home, /home itself a link), so every test does too unless
    // it says otherwise: $HOME is a link to the folder, named through a linked folder above it.
    // The folder itself is homeFolder(); it lies in the test's own folder, which ".." from the
    // home reaches whatever the shape.
    QDir home() const { return QDir(m_home); }
    QString homeFolder() const { return m_root.path() + QStringLiteral("/home-folder"); }
    // How $HOME, and home(), name the home folder from now on.
    enum class HomeShape {
        LinkedThroughLinkedFolder, // the default: a link, through a linked folder above it
        Plain,                     // the folder itself, no link on the way
        Linked,                    // $HOME is a link to the folder
        ThroughLinkedFolder,       // a folder above the home is a link
    };
    void reachHomeAs(HomeShape shape);
    // The fixture bundle's folder and its Resources folder (which may not exist).
    QString bundlePath() const { return m_root.path() + QStringLiteral("/bundle"); }
    QString resourcesPath() const { return bundlePath() + QStringLiteral("/Resources"); }
    QString executablePath() const { return bundlePath() + QStringLiteral("/bin/Zelvorin"); }

    // Lays the fixture bundle out anew. SetUp calls it with Full; call again to change it.
    void makeBundle(BundleContents contents);
    // Copies one file of the real bundle into the fixture's Resources folder.
    void copyResource(const QString& fileName);
    // Removes one file from the fixture's Resources folder.
    void removeResource(const QString& fileName);

    // Runs the event loop until `done` is true or `timeoutMs` passes; true when done.
    static bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);

private:
    QTemporaryDir m_root;
    QByteArray m_oldHome;
    QString m_home;
};

// Closes every open window, newest first, running their Close events, and lets Qt delete them: a
// test's windows never outlive it.
void CloseEveryWindow();

// What is still open (the tips, say) goes as at the program's exit: released without its Close
// events, and Qt deletes it.
void ReleaseWindowsLeftOpen();

// Ends a run of the program inside the test process as its exit would, and goes further: windows
// still open go as ReleaseWindowsLeftOpen lets them, ReleaseAtExit drops the globals and the
// instance lock, and what the program keeps for its one run (pictures, the sound, help texts, the
// number globals) goes back to how a run starts. Every ZelvorinTest ends with it, so the next test
// in the same process starts as a fresh program would.
void ReleaseWhatARunLeaves();

// The real bundle's Resources folder in the source tree.
QString sourceResourcesPath();

// The clipboard's password-manager hint ("secret" for a copied secret; empty when none).
QByteArray ClipboardPasswordHint();

} // namespace zt
