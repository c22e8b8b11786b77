// The password generator as the user meets it: its first state, the character classes and
// lengths through a scripted random source, its messages, the clipboard with its two-second
// status, and the window's life beside the main window.
#include "framework/desktop.h"
#include "framework/random.h"
#include "framework/seams.h"
#include "framework/textfunctions.h"
#include "main_window/menu_bar.h"
#include "support/program_session.h"
#include "tools/password_generator.h"

#include <QTest>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<int, int>;

class PasswordGeneratorTest : public zt::ProgramSession {
protected:
    void SetUp() override {
        ProgramSession::SetUp();
        // Every draw is recorded; the next scripted index is returned (or the low bound).
        fw::SetRandomSourceForTesting([this](std::int32_t lo, std::int32_t hi) {
            ranges.emplace_back(lo, hi);
            if (next < script.size())
                return std::int32_t(script[next++]);
            return lo;
        });
    }
    void TearDown() override {
        zt::CloseEveryWindow();
        ProgramSession::TearDown();
    }

    w_DazadizuDederator& gen() { return w_DazadizuDederator::instance(); }
    void tick(bool upper, bool lower, bool digits) {
        gen().CheckBox1().SetValue(upper);
        gen().CheckBox2().SetValue(lower);
        gen().CheckBox3().SetValue(digits);
    }
    QString generate(const QString& length) {
        zt::Type(gen().TextField1(), length);
        ranges.clear();
        zt::ClickButton(gen().PushButton3());
        return gen().TextField2().Text();
    }

    std::vector<Range> ranges;
    std::vector<int> script;
    size_t next = 0;
};

const QString Length = QStringLiteral("You must specify a numeric value") + fw::EndOfLine() +
                       QStringLiteral("in the Password Length.");
const QString NoClass = QStringLiteral("You must tick at least 1 Password Type");
const QString TooLong = QStringLiteral("Password Length must be 1024 or less.");
const QString NothingToSave = QStringLiteral("Generate a password first");

TEST_F(PasswordGeneratorTest, ANewWindowIsLaidOutWithTwelveAndAllThreeClassesTicked) {
    w_DazadizuDederator& w = gen();
    EXPECT_TRUE(w.widget()->isVisible());
    EXPECT_EQ(w.Title(), QStringLiteral("Password Generator"));
    EXPECT_EQ(w.Width(), 422);
    EXPECT_EQ(w.Height(), 277);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_EQ(w.Frame(), 0); // not a dialog: the main window stays usable
    EXPECT_TRUE(w.CloseButton());

    EXPECT_EQ(w.GroupBox1().Caption(), QStringLiteral("Password Options"));
    EXPECT_EQ(w.Label1().Text(), QStringLiteral("Password Length:"));
    EXPECT_EQ(w.TextField1().Text(), QStringLiteral("12"));
    EXPECT_EQ(w.CheckBox1().Caption(), QStringLiteral("Upper Case Characters?"));
    EXPECT_EQ(w.CheckBox2().Caption(), QStringLiteral("Lower Case Characters?"));
    EXPECT_EQ(w.CheckBox3().Caption(), QStringLiteral("Use Numbers?"));
    for (fw::Control* inside : std::initializer_list<fw::Control*>{
             &w.Label1(), &w.TextField1(), &w.CheckBox1(), &w.CheckBox2(), &w.CheckBox3()})
        EXPECT_EQ(inside->ParentControl(), &w.GroupBox1()) << inside->Name().toStdString();
    EXPECT_TRUE(w.CheckBox1().Value());
    EXPECT_TRUE(w.CheckBox2().Value());
    EXPECT_TRUE(w.CheckBox3().Value());
    EXPECT_EQ(w.Label2().Text(), QStringLiteral("New Password"));
    EXPECT_TRUE(w.TextField2().Text().isEmpty());
    EXPECT_FALSE(w.TextField2().Password());
    EXPECT_EQ(w.PushButton3().Caption(), QStringLiteral("Generate"));
    EXPECT_TRUE(w.PushButton3().Default());
    EXPECT_EQ(w.PushButton1().Caption(), QStringLiteral("Save to Clipboard"));
    EXPECT_EQ(w.PushButton2().Caption(), QStringLiteral("Close"));
    EXPECT_FALSE(w.PushButton2().Default());
    EXPECT_FALSE(w.PushButton2().Cancel());
    EXPECT_TRUE(w.Label3().Text().isEmpty());
    EXPECT_EQ(w.Label3().TextColor(), 0xFF0000u);
    EXPECT_EQ(w.Timer1().Period(), 1000);
    EXPECT_EQ(w.Timer1().Mode(), 2);

    // "Generate" as it opens: twelve draws from the 62 letters and digits.
    const QString password = generate(QStringLiteral("12"));
    EXPECT_EQ(password.size(), 12);
    EXPECT_EQ(ranges, std::vector<Range>(12, Range(0, 61)));
}

TEST_F(PasswordGeneratorTest, EachCombinationOfClassesDrawsFromItsOwnAlphabet) {
    // Drawing index 0, 1, 2 … once each spells the whole alphabet in its order.
    const QString upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QString digits = QStringLiteral("1234567890");
    const struct {
        bool u, l, d;
        QString alphabet;
    } rows[] = {
        {true, true, true, upper + lower + digits},
        {true, true, false, upper + lower},
        {true, false, false, upper},
        {true, false, true, upper + digits},
        {false, true, true, lower + digits},
        {false, true, false, lower},
        {false, false, true, digits},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alphabet.toStdString());
        tick(row.u, row.l, row.d);
        const int n = int(row.alphabet.size());
        script.clear();
        next = 0;
        for (int i = 0; i < n; ++i)
            script.push_back(i);
        EXPECT_EQ(generate(QString::number(n)), row.alphabet);
        EXPECT_EQ(ranges, std::vector<Range>(size_t(n), Range(0, n - 1)));

        // Draws are independent: the same index may come again, and a ticked class may be
        // missing from the result.
        script = {n - 1, n - 1, 0};
        next = 0;
        EXPECT_EQ(generate(QStringLiteral("3")),
                  QString(row.alphabet.back()) + row.alphabet.back() + row.alphabet.front());
    }
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(PasswordGeneratorTest, TheLengthIsReadAsANumberAndAboveTheLimitRefused) {
    const struct {
        const char* typed;
        int draws; // -1: refused with the limit's message
    } rows[] = {
        {"1", 1},     {"7.9", 7},   {" 4 chars", 4}, {"+5", 5},     {"1024", 1024},
        {"0", 0},     {"-3", 0},    {"abc", 0},      {"   ", 0},    {"nan", 0},
        {"-1e30", 0}, {"1025", -1}, {"2e9", -1},     {"1e300", -1}, {"99999999999999999999", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        gen().TextField2().SetText(QStringLiteral("before"));
        TestSeams::Reset();
        const QString result = generate(QString::fromLatin1(row.typed));
        if (row.draws < 0) {
            EXPECT_EQ(TestSeams::Messages(), QStringList{TooLong});
            EXPECT_EQ(result, QStringLiteral("before"));
            EXPECT_TRUE(ranges.empty());
        } else {
            // A count below 1 empties the result without a word.
            EXPECT_TRUE(TestSeams::Messages().isEmpty());
            EXPECT_EQ(result.size(), row.draws);
            EXPECT_EQ(ranges.size(), size_t(row.draws));
        }
    }
}

TEST_F(PasswordGeneratorTest, AnEmptyLengthOrNoTickedClassIsRefusedAndTheResultKept) {
    gen().TextField2().SetText(QStringLiteral("earlier"));
    // The length is looked at first: with no box ticked as well, only its message shows.
    tick(false, false, false);
    EXPECT_EQ(generate(QString()), QStringLiteral("earlier"));
    EXPECT_EQ(TestSeams::Messages(), QStringList{Length});

    TestSeams::Reset();
    EXPECT_EQ(generate(QStringLiteral("12")), QStringLiteral("earlier"));
    EXPECT_EQ(TestSeams::Messages(), QStringList{NoClass});
    EXPECT_TRUE(ranges.empty());
    // Nothing else moved.
    EXPECT_FALSE(gen().CheckBox1().Value());
    EXPECT_EQ(gen().TextField1().Text(), QStringLiteral("12"));
}

TEST_F(PasswordGeneratorTest, SaveToClipboardCopiesTheFieldAndSaysSoForTwoSeconds) {
    w_DazadizuDederator& w = gen();
    fw::Clipboard().SetText(QStringLiteral("kept"));

    // Nothing to save yet.
    zt::ClickButton(w.PushButton1());
    EXPECT_EQ(TestSeams::Messages(), QStringList{NothingToSave});
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("kept"));
    EXPECT_TRUE(w.Label3().Text().isEmpty());
    EXPECT_EQ(w.Timer1().Period(), 1000);
    EXPECT_EQ(w.Timer1().Mode(), 2);
    // The laid-out timer repeats, clearing a status line that is empty anyway.
    TestSeams::AdvanceClock(3000);
    EXPECT_TRUE(w.Label3().Text().isEmpty());

    // A count below 1 leaves nothing to save either.
    generate(QStringLiteral("0"));
    TestSeams::Reset();
    zt::ClickButton(w.PushButton1());
    EXPECT_EQ(TestSeams::Messages(), QStringList{NothingToSave});

    // The field as the user left it is copied, edits included, marked as a secret for
    // clipboard history tools.
    script = {25, 0};
    generate(QStringLiteral("2"));
    EXPECT_EQ(w.TextField2().Text(), QStringLiteral("ZA"));
    zt::Type(w.TextField2(), QStringLiteral("ZA-edited"));
    TestSeams::Reset();
    EXPECT_EQ(zt::ClipboardPasswordHint(), QByteArray());
    zt::ClickButton(w.PushButton1());
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("ZA-edited"));
    EXPECT_EQ(zt::ClipboardPasswordHint(), QByteArray("secret"));
    EXPECT_EQ(w.Label3().Text(), QStringLiteral("OK saved"));
    EXPECT_EQ(w.Timer1().Period(), 2000);
    EXPECT_EQ(w.Timer1().Mode(), 1);

    // A generation meanwhile touches neither the status line nor the clipboard.
    generate(QStringLiteral("4"));
    EXPECT_EQ(w.Label3().Text(), QStringLiteral("OK saved"));
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("ZA-edited"));

    TestSeams::AdvanceClock(1999);
    EXPECT_EQ(w.Label3().Text(), QStringLiteral("OK saved"));
    TestSeams::AdvanceClock(1);
    EXPECT_TRUE(w.Label3().Text().isEmpty());
    EXPECT_FALSE(w.Timer1().Armed()); // one shot, then silent until the next save

    // A text typed into the field by hand is copied too, and each save arms the shot anew.
    zt::Type(w.TextField2(), QStringLiteral("typed by hand"));
    zt::ClickButton(w.PushButton1());
    TestSeams::AdvanceClock(1500);
    zt::ClickButton(w.PushButton1());
    TestSeams::AdvanceClock(1500);
    EXPECT_EQ(w.Label3().Text(), QStringLiteral("OK saved"));
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("typed by hand"));
    TestSeams::AdvanceClock(500);
    EXPECT_TRUE(w.Label3().Text().isEmpty());
}

TEST_F(PasswordGeneratorTest, ReturnGeneratesAndClosingForgetsEverything) {
    w_DazadizuDederator& w = gen();
    w.Show();
    QTest::keyClick(w.TextField1().widget(), Qt::Key_Return);
    EXPECT_EQ(w.TextField2().Text().size(), 12);

    zt::Type(w.TextField1(), QStringLiteral("5"));
    w.CheckBox2().SetValue(false);
    zt::ClickButton(w.PushButton2());
    EXPECT_FALSE(w_DazadizuDederator::isOpen());
    TestSeams::ProcessEvents();

    w_DazadizuDederator& again = gen();
    EXPECT_EQ(again.TextField1().Text(), QStringLiteral("12"));
    EXPECT_TRUE(again.CheckBox2().Value());
    EXPECT_TRUE(again.TextField2().Text().isEmpty());
    again.widget()->close(); // the close box
    EXPECT_FALSE(w_DazadizuDederator::isOpen());
}

TEST_F(PasswordGeneratorTest, TheToolbarAndMenuShowOneWindowThatOutlivesTheMainWindow) {
    startAndLogin();
    DazadizuDed& main = DazadizuDed::instance();
    zt::ClickToolItem(main.MainToolbar1(), QStringLiteral("DazadizuDederatorButton"));
    ASSERT_TRUE(w_DazadizuDederator::isOpen());
    w_DazadizuDederator* w = &gen();
    zt::Type(w->TextField1(), QStringLiteral("8"));
    zt::ClickButton(w->PushButton3());
    const QString password = w->TextField2().Text();
    ASSERT_EQ(password.size(), 8);

    // Asked again from the menu: the same window, to the front, as it was.
    main.Show();
    ASSERT_GT(main.frontStamp(), w->frontStamp());
    choose("CommandsDazadizuDederator");
    EXPECT_EQ(&gen(), w);
    EXPECT_GT(w->frontStamp(), main.frontStamp());
    EXPECT_EQ(w->TextField2().Text(), password);
    int generators = 0;
    for (fw::Window* open : fw::OpenWindows())
        generators += dynamic_cast<w_DazadizuDederator*>(open) != nullptr;
    EXPECT_EQ(generators, 1);

    // Lock Screen closes the main window only.
    zt::ClickToolItem(main.MainToolbar1(), QStringLiteral("LockScreenButton"));
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_TRUE(LoginForm::isOpen());
    ASSERT_TRUE(w_DazadizuDederator::isOpen());
    EXPECT_EQ(gen().TextField2().Text(), password);
    EXPECT_EQ(gen().TextField1().Text(), QStringLiteral("8"));
}

} // namespace
