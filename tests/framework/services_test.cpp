// Timers, message boxes and the desktop services, through the framework's test seams.
#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/filedialog.h"
#include "framework/msgbox.h"
#include "framework/picture.h"
#include "framework/seams.h"
#include "framework/timer.h"
#include "framework/window.h"

#include "support/fixture.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Like the login window's lock: a wrong try disables the button for a single shot of 3 s.
class LockWindow : public fw::WindowOf<LockWindow> {
public:
    // Controls are looked up by the names CreateControls gave them.
    fw::Timer& Timer1() { return Get<fw::Timer>("Timer1"); }
    fw::Label& Label1() { return Get<fw::Label>("Label1"); }
    // Counts timer firings so the tests can check exactly when each one happened.
    int actions = 0;

    // Re-arms the timer as a single 3 s shot. The tests show mode 1 fires once and then reads 0,
    // while mode 2 repeats.
    void WrongTry() {
        Label1().SetText("wrong");
        Timer1().SetPeriod(3000);
        Timer1().SetMode(1);
    }

protected:
    void CreateControls() override {
        Add<fw::Label>("Label1", 10, 10, 100, 20);
        auto& timer = Add<fw::Timer>("Timer1");
        // Repeats every 1000 ms, counted from window creation.
        timer.SetPeriod(1000);
        timer.SetMode(2);
        // Each firing clears the label that WrongTry set.
        timer.Action = [this] {
            ++actions;
            Label1().SetText("");
        };
    }
};

class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override { zt::CloseEveryWindow(); }
};

TEST_F(ServicesTest, ARepeatingTimerFiresOncePerPeriodFromWindowCreation) {
    LockWindow& w = LockWindow::instance();
    EXPECT_EQ(w.Timer1().Mode(), 2);
    // Simulated time: nothing fires at 999 ms, the first firing comes at 1000, and 2500 ms more
    // (reaching 3500) adds firings at 2000 and 3000, for 3 in all.
    fw::TestSeams::AdvanceClock(999);
    EXPECT_EQ(w.actions, 0);
    fw::TestSeams::AdvanceClock(1);
    EXPECT_EQ(w.actions, 1);
    fw::TestSeams::AdvanceClock(2500);
    EXPECT_EQ(w.actions, 3);
}

TEST_F(ServicesTest, ReArmingRestartsTheCountAndASingleShotStopsAfterFiring) {
    LockWindow& w = LockWindow::instance();
    // The re-arm at 500 ms cancels the 1000 ms tick. The second WrongTry at 2500 ms restarts the 3
    // s count, so nothing fires until 5500 ms: 2999 ms later it still has not fired, and 1 ms
    // after that it has.
    fw::TestSeams::AdvanceClock(500);
    w.WrongTry();
    EXPECT_EQ(w.Timer1().Period(), 3000);
    EXPECT_EQ(w.Timer1().Mode(), 1);
    fw::TestSeams::AdvanceClock(2000);
    w.WrongTry(); // a second wrong try 2 s later gives the full 3 s again
    fw::TestSeams::AdvanceClock(2999);
    EXPECT_EQ(w.actions, 0);
    EXPECT_EQ(w.Label1().Text(), "wrong");
    fw::TestSeams::AdvanceClock(1);
    EXPECT_EQ(w.actions, 1);
    EXPECT_EQ(w.Label1().Text(), "");
    EXPECT_EQ(w.Timer1().Mode(), 0);
    fw::TestSeams::AdvanceClock(10000);
    EXPECT_EQ(w.actions, 1);
    // FireTimer reports false for a timer that is no longer running.
    EXPECT_FALSE(fw::TestSeams::FireTimer(w.Timer1()));
}

TEST_F(ServicesTest, ATimerStopsWithItsWindow) {
    LockWindow& w = LockWindow::instance();
    // Closing the window stops its timer, so 5 s of clock move nothing.
    w.Close();
    fw::TestSeams::AdvanceClock(5000);
    EXPECT_EQ(w.actions, 0);
}

TEST_F(ServicesTest, QuestionsTakeScriptedAnswersAndEveryTextIsRecorded) {
    // Scripted answers are used in order: Yes for the first question, No for the second, which
    // MsgBox returns as 6 and 7.
    fw::TestSeams::ScriptAnswer(fw::MsgBoxYes);
    fw::TestSeams::ScriptAnswer(fw::MsgBoxNo);
    EXPECT_EQ(fw::MsgBox("Sure?", 36, ""), 6);
    EXPECT_EQ(fw::MsgBox("Really?", 36, ""), 7);
    EXPECT_EQ(fw::MsgBox("Done"), 1); // an alert needs no script
    EXPECT_EQ(fw::TestSeams::Messages(), QStringList({"Sure?", "Really?", "Done"}));
    const auto log = fw::TestSeams::MessageLog();
    EXPECT_EQ(log[0].buttons, 36);
    EXPECT_EQ(log[0].title, "");
    EXPECT_TRUE(fw::TestSeams::TakeProblems().isEmpty());
}

TEST_F(ServicesTest, AnUnscriptedQuestionAndALeftOverAnswerAreProblems) {
    // An unscripted question records a problem quoting its text, and here the result is not 6. An
    // answer that no question ever uses is reported as "never used".
    EXPECT_NE(fw::MsgBox("Delete everything?", 36, ""), 6); // never a silent Yes
    fw::TestSeams::ScriptAnswer(6);
    const QStringList problems = fw::TestSeams::TakeProblems();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains("Delete everything?"));
    EXPECT_TRUE(problems[1].contains("never used"));
}

TEST_F(ServicesTest, PicturesLoadFromPngGifAndJpegAndGiveNothingOtherwise) {
    QTemporaryDir dir;
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char* format : {"png", "jpg"}) {
        const QString path = dir.filePath(QStringLiteral("p.%1").arg(format));
        ASSERT_TRUE(image.save(path, format)) << format;
        const fw::Picture picture = fw::Picture::Load(path);
        ASSERT_FALSE(picture.IsNil()) << format;
        EXPECT_EQ(picture.Width(), 7);
        EXPECT_EQ(picture.Height(), 5);
    }
    // Qt reads GIF but cannot write it: a 1×1 GIF by hand.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                              "\x00\x00\x02\x02"
                              "D\x01\x00;";
    QFile gifFile(dir.filePath("tip1.gif"));
    ASSERT_TRUE(gifFile.open(QIODevice::WriteOnly));
    // sizeof counts the null that the string literal adds, so 1 is taken off to write only the
    // image bytes.
    gifFile.write(gif, sizeof gif - 1);
    gifFile.close();
    EXPECT_EQ(fw::Picture::Load(gifFile.fileName()).Width(), 1);
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(fw::Picture::Load(dir.filePath("junk.png")).IsNil());
    EXPECT_TRUE(fw::Picture::Load(dir.filePath("missing.png")).IsNil());
    // A directory path also gives a nil picture.
    EXPECT_TRUE(fw::Picture::Load(dir.path()).IsNil());
}

TEST_F(ServicesTest, SoundsDecodeIntoMemoryPlayWithoutWaitingAndAreRecorded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lock.mp3");
    // The file is deleted before Play, so the sound must already be decoded into memory.
    // SoundPlays records the path it was loaded from.
    ASSERT_TRUE(QFile::copy(zt::sourceResourcesPath() + "/lock.mp3", path));
    const fw::Sound sound = fw::Sound::Load(path);
    ASSERT_FALSE(sound.IsNil());
    ASSERT_TRUE(QFile::remove(path));
    sound.Play();

    // Nothing that decodes: nil, and playing it does nothing (and does not crash).
    fw::SetSoundDecodeTimeoutForTesting(200);
    QFile junk(dir.filePath("junk.mp3"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("ID3 and then no sound at all");
    junk.close();
    QFile empty(dir.filePath("empty.mp3"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const char* name : {"junk.mp3", "empty.mp3", "none.mp3"}) {
        SCOPED_TRACE(name);
        const fw::Sound nothing = fw::Sound::Load(dir.filePath(name));
        EXPECT_TRUE(nothing.IsNil());
        EXPECT_EQ(nothing.Duration(), 0);
        nothing.Play();
    }
    fw::SetSoundDecodeTimeoutForTesting(0);
    // Only the loaded sound is recorded; playing a nil sound adds nothing.
    EXPECT_EQ(fw::TestSeams::SoundPlays(), QStringList({path}));
}

TEST_F(ServicesTest, ClipboardScreenAndUrlsGoThroughTheSeams) {
    fw::Clipboard().SetText("secret");
    EXPECT_EQ(fw::Clipboard().Text(), "secret");
    // Setting an empty text reads back empty.
    fw::Clipboard().SetText("");
    EXPECT_EQ(fw::Clipboard().Text(), "");

    fw::TestSeams::SetScreenSize(800, 600);
    EXPECT_EQ(fw::Screen(0).Width(), 800);
    EXPECT_EQ(fw::Screen(0).Height(), 600);

    // URLs reach the seam as given, including the space and the bare scheme.
    fw::ShowURL("http://example.com/a b");
    fw::ShowURL("http://");
    EXPECT_EQ(fw::TestSeams::OpenedUrls(), QStringList({"http://example.com/a b", "http://"}));
}

TEST_F(ServicesTest, FileDialogsTakeScriptedResultsAndRecordWhatTheyWereAskedToShow) {
    QTemporaryDir dir;
    fw::OpenDialog open;
    open.SetTitle("Select a CSV text file");
    open.SetInitialDirectory(fw::FolderItem(dir.path()));
    open.SetFilter(fw::FileType("text/csv", "CSV", "csv;CSV"));
    // Scripted results are used in order: the first open dialog gets in.csv, the second is
    // cancelled, and the save dialog gets Web-Sheet1.csv.
    fw::TestSeams::ScriptFileDialog(dir.filePath("in.csv"));
    fw::TestSeams::ScriptFileDialogCancel();
    fw::TestSeams::ScriptFileDialog(dir.filePath("Web-Sheet1.csv"));

    const std::optional<fw::FolderItem> chosen = open.ShowModal();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->AbsolutePath(), dir.filePath("in.csv"));
    EXPECT_FALSE(open.ShowModal().has_value()); // cancelled: no item
    const auto saved = fw::GetSaveFolderItem(fw::FileType("text/plain", "", ""), "Web-Sheet1.csv");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Name(), "Web-Sheet1.csv");

    const QList<fw::FileDialogRecord> shown = fw::TestSeams::FileDialogs();
    // The cancelled dialog is recorded too, so there are three entries, and the save dialog is the
    // third.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].title, "Select a CSV text file");
    EXPECT_EQ(shown[0].initialFolder, dir.path());
    EXPECT_EQ(shown[0].startFolder, dir.path());
    EXPECT_EQ(shown[0].filterName, "text/csv");
    EXPECT_EQ(shown[0].filterTypeCode, "CSV");
    EXPECT_EQ(shown[0].filterExtensions, "csv;CSV");
    EXPECT_EQ(shown[2].kind, fw::FileDialogRecord::Kind::Save);
    EXPECT_EQ(shown[2].defaultName, "Web-Sheet1.csv");
    EXPECT_EQ(shown[2].filterName, "text/plain");
}

TEST_F(ServicesTest, AnUnscriptedFileDialogGivesNothingAndALeftOverResultIsAProblem) {
    // With nothing scripted the dialog gives no item and records a problem; the unused scripted
    // path is reported as a second problem.
    EXPECT_FALSE(fw::GetSaveFolderItem(fw::FileType(), "x.csv").has_value());
    fw::TestSeams::ScriptFileDialog("/tmp/never.csv");
    const QStringList problems = fw::TestSeams::TakeProblems();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains("unscripted file dialog"));
    EXPECT_TRUE(problems[1].contains("/tmp/never.csv"));
}

} // namespace
