// Picture items: read once and shared, looked for again while missing; the sound decoded once
// per run.
#include "framework/seams.h"
#include "resources/picture_items.h"
#include "support/fixture.h"

#include <QFile>
#include <QImage>

namespace {

class PictureItemsTest : public zt::ZelvorinTest {
protected:
    void SetUp() override {
        ZelvorinTest::SetUp();
        makeBundle(zt::BundleContents::Empty);
    }
    // A picture file of a given size. Its bytes are PNG whatever the name says; the loader
    // goes by what the file holds.
    void putPicture(const QString& fileName, int width, int height = 8) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(resourcesPath() + QLatin1Char('/') + fileName, "PNG"));
    }
    void putSound() { copyResource(QStringLiteral("lock.mp3")); }
};

TEST_F(PictureItemsTest, EveryItemReadsItsOwnFile) {
    using Item = fw::Picture (*)();
    const struct {
        Item item;
        const char* file;
    } items[] = {
        {thequitbutton, "thequitbutton.png"},
        {lock_go, "lock_go.png"},
        {world, "world.png"},
        {page_add, "page_add.png"},
        {page_edit, "page_edit.png"},
        {page_delete, "page_delete.png"},
        {database_save, "database_save.png"},
        {database_refresh, "database_refresh.png"},
        {export_excel, "export_excel.png"},
        {table_import, "table_import.png"},
        {change_password, "change_password.png"},
        {setting_tools, "setting_tools.png"},
        {help, "help.png"},
        {vaultscreen41, "vaultscreen41.png"},
        {clipboard1, "clipboard.png"},
        {didyouknow, "didyouknow.jpg"},
        {tip1, "tip1.gif"},
        {tip2, "tip2.gif"},
        {tip3, "tip3.gif"},
        {tip4, "tip4.gif"},
        {tip5, "tip5.gif"},
        {tip6, "tip6.gif"},
        {tip7, "tip7.gif"},
        {tip8, "tip8.gif"},
        {tip9, "tip9.gif"},
        {tip10, "tip10.gif"},
        {tip11, "tip11.gif"},
        {tip12, "tip12.gif"},
        {tip13, "tip13.gif"},
        {tip14, "tip14.gif"},
        {tip15, "tip15.gif"},
        {tip16, "tip16.gif"},
        {tip17, "tip17.gif"},
        {tip18, "tip18.gif"},
        {tip19, "tip19.gif"},
        {tip20, "tip20.gif"},
        {tip21, "tip21.gif"},
        {tip22, "tip22.gif"},
        {tip23, "tip23.gif"},
        {tip24, "tip24.gif"},
        {tip25, "tip25.gif"},
        {logosmall, "logo-small.png"},
        {zelvorin_small, "zelvorin_small.png"},
    };
    ASSERT_EQ(std::size(items), 43u);
    // Each file gets its own width, so an item that reads another item's file shows it.
    int width = 1;
    for (const auto& i : items)
        putPicture(QString::fromLatin1(i.file), width++);
    // A file under the item's own name, where it differs from the file name, is not taken.
    putPicture(QStringLiteral("clipboard1.png"), 200);
    putPicture(QStringLiteral("logosmall.png"), 201);
    width = 1;
    for (const auto& i : items) {
        const fw::Picture picture = i.item();
        ASSERT_FALSE(picture.IsNil()) << i.file;
        EXPECT_EQ(picture.Width(), width++) << i.file;
    }
}

TEST_F(PictureItemsTest, LoadedOnceAndSharedForTheRun) {
    putPicture(QStringLiteral("page_add.png"), 32);
    const fw::Picture first = page_add();
    ASSERT_FALSE(first.IsNil());
    removeResource(QStringLiteral("page_add.png"));
    putPicture(QStringLiteral("page_add.png"), 16); // a new file changes nothing this run
    const fw::Picture second = page_add();
    EXPECT_EQ(second.image(), first.image()); // the same picture, not a copy
    EXPECT_EQ(second.Width(), 32);
}

TEST_F(PictureItemsTest, MissingPictureIsLookedForAgainAtEveryAsk) {
    EXPECT_TRUE(world().IsNil());
    EXPECT_TRUE(world().IsNil());
    // A file that holds no picture gives none either.
    QFile broken(resourcesPath() + QStringLiteral("/world.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(world().IsNil());
    putPicture(QStringLiteral("world.png"), 24);
    EXPECT_EQ(world().Width(), 24);

    // No Resources folder at all: no picture, and still looked for later.
    makeBundle(zt::BundleContents::Missing);
    EXPECT_TRUE(help().IsNil());
    makeBundle(zt::BundleContents::Empty);
    putPicture(QStringLiteral("help.png"), 20);
    EXPECT_EQ(help().Width(), 20);
}

TEST_F(PictureItemsTest, SoundMissingAtFirstAskStaysMissingForTheRun) {
    EXPECT_TRUE(lock().IsNil());
    putSound();
    EXPECT_TRUE(lock().IsNil());
}

// A file that holds no sound is tried once, like a missing one.
TEST_F(PictureItemsTest, AFileThatDoesNotDecodeGivesNilForTheRun) {
    fw::SetSoundDecodeTimeoutForTesting(200);
    QFile text(resourcesPath() + QStringLiteral("/lock.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a text file, not a sound.\n");
    text.close();
    EXPECT_TRUE(lock().IsNil());
    putSound();
    EXPECT_TRUE(lock().IsNil());
}

// Decoded at the first ask and held decoded: later asks and plays need the file no more.
TEST_F(PictureItemsTest, SoundFoundAtFirstAskIsKeptDecodedWithoutItsFile) {
    putSound();
    const fw::Sound first = lock();
    ASSERT_FALSE(first.IsNil());
    EXPECT_GT(first.Duration(), 0.05);
    removeResource(QStringLiteral("lock.mp3"));
    EXPECT_EQ(lock().Path(), first.Path());
    EXPECT_EQ(lock().Duration(), first.Duration());
    lock().Play();
    EXPECT_EQ(fw::TestSeams::SoundPlays(), QStringList{first.Path()});
    ReleaseSound();
    EXPECT_TRUE(lock().IsNil()); // dropped at the end of the run, never looked for again
}

} // namespace
