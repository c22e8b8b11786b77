#include "tools/password_generator.h"

#include "app/password_alphabet.h"
#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "framework/random.h"
#include "framework/textfunctions.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace {

// One alphabet per combination of ticked classes, tried in this order. The letters and digits
// are listed one by one, digits always 1 to 9 and then 0.
struct CharacterSet {
    bool upper;
    bool lower;
    bool digits;
    const char* alphabet;
};

constexpr std::array<CharacterSet, 7> CharacterSets = {{
    {true, true, true, PasswordAlphabet},
    {true, true, false,
     "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,"
     "u,v,w,x,y,z"},
    {true, false, false, "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z"},
    {true, false, true, "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,1,2,3,4,5,6,7,8,9,0"},
    {false, true, true, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,1,2,3,4,5,6,7,8,9,0"},
    {false, true, false, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z"},
    {false, false, true, "1,2,3,4,5,6,7,8,9,0"},
}};

} // namespace

void w_DazadizuDederator::Layout() {
    ApplyProperties({.title = QStringLiteral("Password Generator"), .width = 422, .height = 277});
}

void w_DazadizuDederator::CreateControls() {
    _CreateControls0();
}

void w_DazadizuDederator::_CreateControls0() {
    auto& result = Add(m_textField2, QStringLiteral("TextField2"), 26, 193, 262, 22);
    result.SetTextUnit(0);
    result.SetText(QString());
    result.SetPassword(false);
    result.SetLimitText(0);

    auto& resultLabel = Add(m_label2, QStringLiteral("Label2"), 26, 168, 120, 20);
    resultLabel.SetTextUnit(0);
    resultLabel.SetText(QStringLiteral("New Password"));

    auto& save = Add(m_pushButton1, QStringLiteral("PushButton1"), 26, 237, 150, 20);
    save.SetTextUnit(0);
    save.SetCaption(QStringLiteral("Save to Clipboard"));
    save.Action = [this] { PushButton1_Action(); };

    auto& generate = Add(m_pushButton3, QStringLiteral("PushButton3"), 300, 194, 97, 20);
    generate.SetTextUnit(0);
    generate.SetCaption(QStringLiteral("Generate"));
    generate.SetDefault(true);
    generate.Action = [this] { PushButton3_Action(); };

    auto& options = Add(m_groupBox1, QStringLiteral("GroupBox1"), 20, 19, 377, 137);
    options.SetTextUnit(0);
    options.SetCaption(QStringLiteral("Password Options"));

    const struct {
        fw::ControlRef<fw::CheckBox>& ref;
        const char* name;
        int top;
        const char* caption;
    } boxes[] = {{m_checkBox1, "CheckBox1", 80, "Upper Case Characters?"},
                 {m_checkBox2, "CheckBox2", 104, "Lower Case Characters?"},
                 {m_checkBox3, "CheckBox3", 128, "Use Numbers?"}};
    for (const auto& b : boxes) {
        auto& box = Add(b.ref, QString::fromLatin1(b.name), 38, b.top, 203, 20);
        box.SetParentControl(options);
        box.SetTextUnit(0);
        box.SetCaption(QString::fromLatin1(b.caption));
        box.SetValue(false);
    }

    auto& lengthLabel = Add(m_label1, QStringLiteral("Label1"), 38, 48, 120, 20);
    lengthLabel.SetParentControl(options);
    lengthLabel.SetTextUnit(0);
    lengthLabel.SetText(QStringLiteral("Password Length:"));

    auto& length = Add(m_textField1, QStringLiteral("TextField1"), 159, 46, 41, 22);
    length.SetParentControl(options);
    length.SetTextUnit(0);
    length.SetText(QStringLiteral("12"));
    length.SetPassword(false);
    length.SetLimitText(0);

    auto& close = Add(m_pushButton2, QStringLiteral("PushButton2"), 318, 237, 79, 20);
    close.SetTextUnit(0);
    close.SetCaption(QStringLiteral("Close"));
    close.Action = [this] { PushButton2_Action(); };

    auto& status = Add(m_label3, QStringLiteral("Label3"), 190, 237, 98, 20);
    status.SetTextUnit(0);
    status.SetText(QString());
    status.SetTextColor(0xFF0000);

    auto& timer = Add(m_timer1, QStringLiteral("Timer1"));
    timer.SetPeriod(1000);
    timer.SetMode(2);
    timer.Action = [this] { Timer1_Action(); };
}

void w_DazadizuDederator::Event_Open() {
    CheckBox1().SetValue(true);
    CheckBox2().SetValue(true);
    CheckBox3().SetValue(true);
}

// "Generate".
void w_DazadizuDederator::PushButton3_Action() {
    const QString lengthText = TextField1().Text();
    if (lengthText.isEmpty()) {
        fw::MsgBox(QStringLiteral("You must specify a numeric value") + fw::EndOfLine() +
                   QStringLiteral("in the Password Length."));
        return;
    }
    const bool upper = CheckBox1().Value();
    const bool lower = CheckBox2().Value();
    const bool digits = CheckBox3().Value();
    if (!upper && !lower && !digits) {
        fw::MsgBox(QStringLiteral("You must tick at least 1 Password Type"));
        return;
    }
    const CharacterSet* set = nullptr;
    for (const CharacterSet& candidate : CharacterSets) {
        if (candidate.upper == upper && candidate.lower == lower && candidate.digits == digits) {
            set = &candidate;
            break;
        }
    }

    // Whatever the field holds, the count is a whole number in range; a huge one would keep the
    // window busy and eat memory for a password nobody can use, so it is refused.
    const std::int32_t count = fw::ToInt32(fw::Val(lengthText));
    if (count > MaxPasswordLength) {
        fw::MsgBox(QStringLiteral("Password Length must be 1024 or less."));
        return;
    }

    const fw::Random random;
    // Every combination with a type ticked is in CharacterSets, and none ticked was refused above.
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): so a set was found
    const QString alphabet = QString::fromLatin1(set->alphabet);
    const QStringList characters = fw::Split(alphabet, QStringLiteral(","));
    const std::int32_t highest = std::int32_t(characters.size()) - 1;
    QString password;
    for (std::int32_t i = 1; i <= count; ++i)
        password += characters[random.InRange(0, highest)];
    TextField2().SetText(password);
}

// "Save to Clipboard".
void w_DazadizuDederator::PushButton1_Action() {
    const QString text = TextField2().Text();
    if (text.isEmpty()) {
        fw::MsgBox(QStringLiteral("Generate a password first"));
        return;
    }
    fw::Clipboard().SetSecretText(text);
    Label3().SetText(QStringLiteral("OK saved"));
    // One shot, two seconds from now, which clears the status line.
    Timer1().SetPeriod(2000);
    Timer1().SetMode(1);
}

// "Close".
void w_DazadizuDederator::PushButton2_Action() {
    w_DazadizuDederator::instance().Close();
}

void w_DazadizuDederator::Timer1_Action() {
    Label3().SetText(QString());
}
