/*
 * Hands out the program's pictures and its lock sound, each read from a file of the Resources
 * folder and held in a function-local static. Pictures and the sound follow different rules: ask
 * loads a picture whenever the held one is still nil, so it keeps looking on later calls, while
 * the sound's loaded flag is set before its look-up, so it is tried once per run. Each picture
 * accessor registers its static on its first call, so the test reset reaches only pictures already
 * asked for; the sound is one item reached through lockItem.
 */
#include "resources/picture_items.h"

#include "resources/resources_folder.h"

#include <vector>

namespace {

// The file's path in the Resources folder, looked up anew; empty when there is no item.
QString resourcePath(const QString& fileName) {
    const auto resources = ResourcesFolder();
    if (!resources)
        return {};
    const auto file = resources->Child(fileName);
    return file ? file->AbsolutePath() : QString();
}

fw::Picture ask(fw::Picture& pic, const char* fileName) {
    if (pic.IsNil()) {
        const QString path = resourcePath(QString::fromLatin1(fileName));
        // An empty path means there was no Resources folder or no file, and the held picture then
        // stays nil.
        if (!path.isEmpty())
            pic = fw::Picture::Load(path);
    }
    return pic;
}

// Every picture item's held picture, in the order of first asks, for
// ForgetPicturesAndSoundForTesting.
std::vector<fw::Picture*>& allPictures() {
    static std::vector<fw::Picture*> pictures;
    return pictures;
}

fw::Picture& registered(fw::Picture& pic) {
    allPictures().push_back(&pic);
    return pic;
}

struct SoundItem {
    fw::Sound permaSound;
    bool loaded = false;
};

SoundItem& lockItem() {
    static SoundItem item;
    return item;
}

} // namespace

// Each picture gets two statics: the held picture, and a reference whose initialiser registers it,
// which runs on the first call only.
#define ZELVORIN_PICTURE(name, file)                                                               \
    fw::Picture name() {                                                                           \
        static fw::Picture pic;                                                                    \
        static fw::Picture& held = registered(pic);                                                \
        return ask(held, file);                                                                    \
    }

// The function name and the file name are given separately, so they can differ: clipboard1 reads
// "clipboard.png" and logosmall reads "logo-small.png".
ZELVORIN_PICTURE(thequitbutton, "thequitbutton.png")
ZELVORIN_PICTURE(lock_go, "lock_go.png")
ZELVORIN_PICTURE(world, "world.png")
ZELVORIN_PICTURE(page_add, "page_add.png")
ZELVORIN_PICTURE(page_edit, "page_edit.png")
ZELVORIN_PICTURE(page_delete, "page_delete.png")
ZELVORIN_PICTURE(database_save, "database_save.png")
ZELVORIN_PICTURE(database_refresh, "database_refresh.png")
ZELVORIN_PICTURE(export_excel, "export_excel.png")
ZELVORIN_PICTURE(table_import, "table_import.png")
ZELVORIN_PICTURE(change_password, "change_password.png")
ZELVORIN_PICTURE(setting_tools, "setting_tools.png")
ZELVORIN_PICTURE(help, "help.png")
ZELVORIN_PICTURE(vaultscreen41, "vaultscreen41.png")
ZELVORIN_PICTURE(clipboard1, "clipboard.png")
ZELVORIN_PICTURE(didyouknow, "didyouknow.jpg")
ZELVORIN_PICTURE(tip1, "tip1.gif")
ZELVORIN_PICTURE(tip2, "tip2.gif")
ZELVORIN_PICTURE(tip3, "tip3.gif")
ZELVORIN_PICTURE(tip4, "tip4.gif")
ZELVORIN_PICTURE(tip5, "tip5.gif")
ZELVORIN_PICTURE(tip6, "tip6.gif")
ZELVORIN_PICTURE(tip7, "tip7.gif")
ZELVORIN_PICTURE(tip8, "tip8.gif")
ZELVORIN_PICTURE(tip9, "tip9.gif")
ZELVORIN_PICTURE(tip10, "tip10.gif")
ZELVORIN_PICTURE(tip11, "tip11.gif")
ZELVORIN_PICTURE(tip12, "tip12.gif")
ZELVORIN_PICTURE(tip13, "tip13.gif")
ZELVORIN_PICTURE(tip14, "tip14.gif")
ZELVORIN_PICTURE(tip15, "tip15.gif")
ZELVORIN_PICTURE(tip16, "tip16.gif")
ZELVORIN_PICTURE(tip17, "tip17.gif")
ZELVORIN_PICTURE(tip18, "tip18.gif")
ZELVORIN_PICTURE(tip19, "tip19.gif")
ZELVORIN_PICTURE(tip20, "tip20.gif")
ZELVORIN_PICTURE(tip21, "tip21.gif")
ZELVORIN_PICTURE(tip22, "tip22.gif")
ZELVORIN_PICTURE(tip23, "tip23.gif")
ZELVORIN_PICTURE(tip24, "tip24.gif")
ZELVORIN_PICTURE(tip25, "tip25.gif")
ZELVORIN_PICTURE(logosmall, "logo-small.png")
ZELVORIN_PICTURE(zelvorin_small, "zelvorin_small.png")

fw::Sound lock() {
    SoundItem& item = lockItem();
    if (!item.loaded) {
        // Marked first: this run looks for the sound once, whatever it finds.
        item.loaded = true;
        const QString path = resourcePath(QStringLiteral("lock.mp3"));
        if (!path.isEmpty())
            item.permaSound = fw::Sound::Load(path);
    }
    return item.permaSound;
}

// Drops the held sound but leaves loaded set, so a later lock() in the same run returns an empty
// fw::Sound instead of loading the file again.
void ReleaseSound() {
    lockItem().permaSound = fw::Sound();
}

void ForgetPicturesAndSoundForTesting() {
    for (fw::Picture* pic : allPictures())
        *pic = fw::Picture();
    // Assigning a fresh SoundItem resets both the sound and loaded, so the next lock() looks for
    // the file again.
    lockItem() = SoundItem();
}
