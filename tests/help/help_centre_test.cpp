// The help centre: opens on "General Information", shows each topic's own text when its label is
// pressed, makes a topic bold only while the pointer is over it, and survives missing files.
#include "framework/seams.h"
#include "help/help_centre.h"
#include "support/fixture.h"
#include "support/user_driver.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QTest>

namespace {

// One topic: the label's control name, the caption the label must show, and the file in the
// resources folder whose text that topic displays.
struct TopicRow {
    const char* label;
    const char* caption;
    const char* file;
};

// Top to bottom, as the panel lists them.
const TopicRow kTopics[] = {
    {"Label13", "General Information", "General_Information.txt"},
    {"Label9", "Getting Started", "Getting_Started.txt"},
    {"Label1", "Adding New Entries", "Adding_New_Entries.txt"},
    {"Label2", "Editing Entries", "Editing_Entries.txt"},
    {"Label3", "Deleting Entries", "Deleting_Entries.txt"},
    {"Label4", "Backup Database", "Backup_Database.txt"},
    {"Label7", "Restore Database", "Restore_Database.txt"},
    {"Label6", "Import Data from Spreadsheets", "Import_Database_From_Spreadsheet.txt"},
    {"Label16", "Export Data to CSV", "Export_A_CSV_File.txt"},
    {"Label5", "Changing the Master Password", "Changing_The_Master_Password.txt"},
    {"Label8", "Delete a Whole Sheet of Data", "Delete_Whole_Sheet.txt"},
    {"Label18", "Website Button", "Website_Button.txt"},
    {"Label19", "Password Generator", "Password_Generator.txt"},
    {"Label20", "Sheet Customisation", "Sheet_Customisation.txt"},
    {"Label21", "Text Size", "Text_Size.txt"},
    {"Label17", "Quit and Lock Screen", "Quit_And_Lock_Screen.txt"},
};

// Each fixture file says which topic it belongs to, over more than one line.
QString textOf(const char* file) {
    // The file name appears twice and the text ends in a newline. So text left over from another
    // topic, or the same text shown twice, can never equal this string. For example,
    // textOf("Text_Size.txt") gives "Help for Text_Size.txt", a newline, "Second line of
    // Text_Size.txt.", then a newline.
    return QStringLiteral("Help for %1\nSecond line of %1.\n").arg(QString::fromLatin1(file));
}

class HelpCentreTest : public zt::ZelvorinTest {
protected:
    // Before each test, every topic's file is written and any earlier copy truncated, so each file
    // holds exactly textOf of its own name. If a file fails to open, the test fails before its
    // body runs.
    void SetUp() override {
        ZelvorinTest::SetUp();
        for (const TopicRow& row : kTopics) {
            QFile file(resourcesPath() + QLatin1Char('/') + QString::fromLatin1(row.file));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(textOf(row.file).toUtf8());
        }
    }
    // The windows are closed before the base fixture tears down.
    void TearDown() override {
        zt::CloseEveryWindow();
        ZelvorinTest::TearDown();
    }

    // Looks a topic up by its name in the table. Get throws fw::NilObjectError if the help window
    // has no label of that name and type.
    static fw::Label& label(w_Help& help, const char* name) {
        return help.Get<fw::Label>(QString::fromLatin1(name));
    }
    // The pointer enters, leaves or presses a control, as the platform reports it.
    static void enter(fw::Control& c) {
        // A QEnterEvent at local, window and screen point 3,3 is sent straight to the widget,
        // without moving the real pointer.
        QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(c.widget(), &event);
    }
    static void leave(fw::Control& c) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(c.widget(), &event);
    }
    // A real left click at 3,3 inside the control. It goes through Qt's press and release rather
    // than a direct call on the label.
    static void press(fw::Control& c) { QTest::mouseClick(c.widget(), Qt::LeftButton, {}, {3, 3}); }
};

TEST_F(HelpCentreTest, OpensOnGeneralInformationWithEveryTopicPlain) {
    w_Help& help = w_Help::instance();
    EXPECT_TRUE(help.widget()->isVisible());
    EXPECT_EQ(help.Title(), "Help Centre");
    EXPECT_EQ(help.TextArea1().Text(), textOf("General_Information.txt"));
    for (const TopicRow& row : kTopics) {
        SCOPED_TRACE(row.label);
        // Every label also shows its caption, not bold, before the pointer has been near it.
        EXPECT_EQ(label(help, row.label).Text(), QString::fromLatin1(row.caption));
        EXPECT_FALSE(label(help, row.label).Bold());
    }
    EXPECT_EQ(help.Label14().Text(), "Zelvorin");
    EXPECT_EQ(help.PushButton1().Caption(), "close");
    EXPECT_FALSE(help.Canvas1().Backdrop().IsNil());
}

TEST_F(HelpCentreTest, EachTopicIsBoldUnderThePointerAndShowsExactlyItsOwnTextWhenPressed) {
    w_Help& help = w_Help::instance();
    for (const TopicRow& row : kTopics) {
        SCOPED_TRACE(row.label);
        fw::Label& topic = label(help, row.label);
        enter(topic);
        EXPECT_TRUE(topic.Bold());
        // The check covers both the framework's Bold flag and the widget's real font, so a flag
        // that never reaches the font would fail.
        EXPECT_TRUE(topic.widget()->font().bold());
        press(topic);
        // The whole text is replaced, so nothing of the previous topic is left.
        EXPECT_EQ(help.TextArea1().Text(), textOf(row.file));
        leave(topic);
        EXPECT_FALSE(topic.Bold());
        EXPECT_FALSE(topic.widget()->font().bold());
    }
    // The topic on display pressed again shows its text once, not twice.
    press(help.Label17());
    EXPECT_EQ(help.TextArea1().Text(), textOf("Quit_And_Lock_Screen.txt"));
    press(help.Label13());
    EXPECT_EQ(help.TextArea1().Text(), textOf("General_Information.txt"));
}

TEST_F(HelpCentreTest, TheHeadingDoesNotReactAndTheTextCannotBeTyped) {
    w_Help& help = w_Help::instance();
    press(help.Label9());
    // Label14 and Label15 are entered and pressed like topics. Neither their boldness nor the
    // Getting Started text may change.
    for (fw::Label* heading : {&help.Label14(), &help.Label15()}) {
        const bool boldBefore = heading->Bold();
        enter(*heading);
        press(*heading);
        EXPECT_EQ(heading->Bold(), boldBefore);
        leave(*heading);
    }
    EXPECT_EQ(help.TextArea1().Text(), textOf("Getting_Started.txt"));

    // The typed keys must leave the text exactly as loaded.
    QTest::keyClicks(help.TextArea1().widget(), "typed");
    EXPECT_EQ(help.TextArea1().Text(), textOf("Getting_Started.txt"));
}

TEST_F(HelpCentreTest, AMissingHelpFileShowsEmptyTextInsteadOfThePreviousTopic) {
    // The file is removed before the window opens. Pressing its label then empties the area
    // instead of keeping the Getting Started text, and no message is shown.
    removeResource(QStringLiteral("Text_Size.txt"));
    w_Help& help = w_Help::instance();
    press(help.Label9());
    ASSERT_EQ(help.TextArea1().Text(), textOf("Getting_Started.txt"));
    press(help.Label21());
    EXPECT_EQ(help.TextArea1().Text(), QString());
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
}

TEST_F(HelpCentreTest, OpensWithoutItsPictureAndTexts) {
    // With the bundle missing, the window still opens and draws. Its picture and text area stay
    // empty, and pressing a topic changes nothing.
    makeBundle(zt::BundleContents::Missing);
    w_Help& help = w_Help::instance();
    fw::TestSeams::ProcessEvents(); // drawn without them
    EXPECT_TRUE(help.widget()->isVisible());
    EXPECT_TRUE(help.Canvas1().Backdrop().IsNil());
    EXPECT_EQ(help.TextArea1().Text(), QString());
    press(help.Label1());
    EXPECT_EQ(help.TextArea1().Text(), QString());
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
}

TEST_F(HelpCentreTest, AskingAgainKeepsTheTopicAndANewHelpCentreStartsOnGeneralInformation) {
    w_Help& help = w_Help::instance();
    press(help.Label20());
    // Showing the open window again keeps the same object and its Sheet Customisation text.
    w_Help::instance().Show();
    EXPECT_EQ(&w_Help::instance(), &help);
    EXPECT_EQ(help.TextArea1().Text(), textOf("Sheet_Customisation.txt"));

    // "close" ends the window; the next one shows General Information again.
    zt::ClickButton(help.PushButton1());
    EXPECT_FALSE(w_Help::isOpen());
    // Pending events run before the window is asked for again, so the next instance() builds a new
    // window.
    fw::TestSeams::ProcessEvents();
    w_Help& second = w_Help::instance();
    EXPECT_EQ(second.TextArea1().Text(), textOf("General_Information.txt"));

    // So does the close box.
    press(second.Label8());
    // The close box ends the window the same way the close button does.
    second.widget()->close();
    EXPECT_FALSE(w_Help::isOpen());
    fw::TestSeams::ProcessEvents();
    EXPECT_EQ(w_Help::instance().TextArea1().Text(), textOf("General_Information.txt"));
}

} // namespace
