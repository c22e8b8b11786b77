/*
 * Wraps a Qt widget for each control kind. Most kinds hand a stock Qt widget to the Control base.
 * Label, ImageWell, Canvas and Rectangle pass nullptr instead and install a private subclass
 * through setWidget; that subclass reads its owner's state when it paints or takes the mouse.
 * Every accessor casts widget() back to the type its constructor installed, so the two must stay
 * in step. Qt signals and events reach a std::function callback only when the callback is set and
 * the owner window is open, and each call runs through detail::guarded.
 */
#include "framework/controls.h"

#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <limits>

namespace fw {
namespace {

// Each event path below tests that the callback is set before calling this, and calls it only
// then.
bool live(const Control& control) {
    return control.OwnerWindow().IsOpen();
}

// Maps an alignment code to a Qt flag: 1 centres, 2 aligns right, and any other value, negatives
// included, falls back to left.
Qt::Alignment horizontal(int code) {
    switch (code) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Forwards hover and press to the Label's callbacks. Enter and leave always reach QLabel
// afterwards. A press taken by MouseDown is not passed on, whatever the callback returns.
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(Label& owner) : m_owner(owner) {}

protected:
    void enterEvent(QEnterEvent* event) override {
        if (m_owner.MouseEnter && live(m_owner))
            detail::guarded([this] { m_owner.MouseEnter(); });
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        if (m_owner.MouseExit && live(m_owner))
            detail::guarded([this] { m_owner.MouseExit(); });
        QLabel::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (m_owner.MouseDown && live(m_owner)) {
            const QPoint p = event->position().toPoint();
            // The callback's bool is discarded; false is only the fallback handed to guardedCall.
            detail::guardedCall<bool>([&] { return m_owner.MouseDown(p.x(), p.y()); }, false);
            return;
        }
        QLabel::mousePressEvent(event);
    }

private:
    Label& m_owner;
};

// Draws the owner's image centred over the frame. An image larger than the well gets a negative
// offset: a 200-wide image in a 100-wide well starts at x = -50 and is clipped on both sides.
class ImageWellWidget : public QFrame {
public:
    explicit ImageWellWidget(ImageWell& owner) : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (const QImage* image = m_owner.Image().image()) {
            QPainter painter(this);
            const QPoint at((width() - image->width()) / 2, (height() - image->height()) / 2);
            painter.drawImage(at, *image);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (m_owner.MouseDown && live(m_owner)) {
            const QPoint p = event->position().toPoint();
            detail::guardedCall<bool>([&] { return m_owner.MouseDown(p.x(), p.y()); }, false);
            return;
        }
        QFrame::mousePressEvent(event);
    }

private:
    ImageWell& m_owner;
};

// Draws the backdrop unscaled at the top left and nothing else; this widget paints nothing where
// the image does not reach.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas& owner) : m_owner(owner) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (const QImage* image = m_owner.Backdrop().image()) {
            QPainter painter(this);
            painter.drawImage(0, 0, *image);
        }
    }

private:
    Canvas& m_owner;
};

class RectangleWidget : public QWidget {
public:
    explicit RectangleWidget(Rectangle& owner) : m_owner(owner) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The fill covers the whole widget first, and the border is stroked over it.
        painter.fillRect(rect(), QColor::fromRgb(m_owner.FillColor()));
        const int border = m_owner.BorderWidth();
        if (border > 0) {
            QPen pen(QColor::fromRgb(m_owner.BorderColor()));
            pen.setWidth(border);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Qt strokes a pen centred on the outline, so the rectangle is inset by half the
            // width, with the right and bottom pulled in one more for an odd width. Border 3 gives
            // adjusted(1, 1, -2, -2); border 4 gives adjusted(2, 2, -2, -2).
            const int half = border / 2;
            painter.drawRect(rect().adjusted(half, half, -half - (border % 2 ? 1 : 0),
                                             -half - (border % 2 ? 1 : 0)));
        }
    }

private:
    Rectangle& m_owner;
};

// Strips every trailing CR or LF, then turns CRLF and any lone CR into LF. "a\r\nb\r\n" becomes
// "a\r\nb" and then "a\nb". CRLF is replaced first; otherwise it would become two LFs, a blank
// line.
QString displayedLabelText(QString text) {
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// --- PushButton

PushButton::PushButton(Window& window, const QString& name)
    : Control(window, name, new QPushButton) {
    auto* button = static_cast<QPushButton*>(widget());
    // Focus alone does not make this button the default; only SetDefault does.
    button->setAutoDefault(false);
    // Reached by user clicks. Push() calls Action itself rather than clicking, so it never passes
    // through here.
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (Action && live(*this))
            detail::guarded([this] { Action(); });
    });
}

QString PushButton::Caption() const {
    return static_cast<QPushButton*>(widget())->text();
}

void PushButton::SetCaption(const QString& caption) {
    static_cast<QPushButton*>(widget())->setText(caption);
}

void PushButton::SetDefault(bool on) {
    m_default = on;
    static_cast<QPushButton*>(widget())->setDefault(on);
}

void PushButton::Push() {
    // The tests run in this order and the first that fails names the refusal, so a closed window
    // is reported before a disabled or hidden button.
    const char* refusal = !live(*this)                ? "its window is closed"
                          : !EnabledInWindow()        ? "it is disabled"
                          : !ShownInWindow()          ? "it is hidden"
                          : OwnerWindow().IsBlocked() ? "its window is blocked by a dialog"
                                                      : nullptr;
    // Outside the test seams a refused press is dropped without a trace.
    if (refusal) {
        if (TestSeams::Installed())
            TestSeams::RecordRefusedPress(
                QStringLiteral("button %1 (%2)").arg(Name(), QLatin1String(refusal)));
        return;
    }
    if (Action)
        detail::guarded([this] { Action(); });
}

// --- TextField

TextField::TextField(Window& window, const QString& name) : Control(window, name, new QLineEdit) {
    // Lifts Qt's default length cap from the start, so a field never set up still holds a text of
    // any length.
    SetLimitText(0);
}

QString TextField::Text() const {
    return static_cast<QLineEdit*>(widget())->text();
}

void TextField::SetText(const QString& text) {
    static_cast<QLineEdit*>(widget())->setText(text);
}

bool TextField::Password() const {
    return static_cast<QLineEdit*>(widget())->echoMode() == QLineEdit::Password;
}

void TextField::SetPassword(bool masked) {
    static_cast<QLineEdit*>(widget())->setEchoMode(masked ? QLineEdit::Password
                                                          : QLineEdit::Normal);
}

void TextField::SetAlignment(int code) {
    m_alignment = code;
    // AlignVCenter keeps the text vertically centred whichever horizontal code is set.
    static_cast<QLineEdit*>(widget())->setAlignment(horizontal(code) | Qt::AlignVCenter);
}

bool TextField::ReadOnly() const {
    return static_cast<QLineEdit*>(widget())->isReadOnly();
}

void TextField::SetReadOnly(bool on) {
    static_cast<QLineEdit*>(widget())->setReadOnly(on);
}

void TextField::SetLimitText(int characters) {
    // Qt's line edit holds 32767 characters unless told otherwise, which would cut a longer
    // value that an edit dialog shows and then writes back.
    static_cast<QLineEdit*>(widget())->setMaxLength(
        characters > 0 ? characters : std::numeric_limits<int>::max());
}

// --- TextArea

TextArea::TextArea(Window& window, const QString& name)
    : Control(window, name, new QPlainTextEdit) {
    auto* edit = static_cast<QPlainTextEdit*>(widget());
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves focus to the next control instead of typing a tab character.
    edit->setTabChangesFocus(true);
}

QString TextArea::Text() const {
    return static_cast<QPlainTextEdit*>(widget())->toPlainText();
}

// Line ends are normalised as for labels, CRLF first so it yields one LF. Text() then reads back
// the normalised form: "a\r\nb" comes back as "a\nb".
void TextArea::SetText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static_cast<QPlainTextEdit*>(widget())->setPlainText(plain);
}

bool TextArea::ReadOnly() const {
    return static_cast<QPlainTextEdit*>(widget())->isReadOnly();
}

void TextArea::SetReadOnly(bool on) {
    static_cast<QPlainTextEdit*>(widget())->setReadOnly(on);
}

// --- Label

Label::Label(Window& window, const QString& name) : Control(window, name, nullptr) {
    // Label passes nullptr to Control and installs its own subclass so that hover and press can
    // reach its callbacks.
    auto* label = new LabelWidget(*this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from taking markup in the text as rich text.
    label->setTextFormat(Qt::PlainText);
    setWidget(label);
}

void Label::SetText(const QString& text) {
    // m_text keeps the text as given for Text(), while the widget shows the stripped form.
    m_text = text;
    static_cast<QLabel*>(widget())->setText(displayedLabelText(text));
}

void Label::SetAlignment(int code) {
    m_alignment = code;
    static_cast<QLabel*>(widget())->setAlignment(horizontal(code) | Qt::AlignTop);
}

void Label::SetTextColor(unsigned rgb) {
    // Only the low 24 bits are kept: 0xff123456 is stored as 0x123456.
    m_textColor = rgb & 0xffffffu;
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(m_textColor));
    widget()->setPalette(palette);
}

void Label::SetMultiline(bool on) {
    m_multiline = on;
    static_cast<QLabel*>(widget())->setWordWrap(on);
}

// --- CheckBox

CheckBox::CheckBox(Window& window, const QString& name) : Control(window, name, new QCheckBox) {
    auto* box = static_cast<QCheckBox*>(widget());
    // clicked fires for user toggles only, so SetValue never runs Action.
    QObject::connect(box, &QCheckBox::clicked, box, [this] {
        if (Action && live(*this))
            detail::guarded([this] { Action(); });
    });
}

QString CheckBox::Caption() const {
    return static_cast<QCheckBox*>(widget())->text();
}

void CheckBox::SetCaption(const QString& caption) {
    static_cast<QCheckBox*>(widget())->setText(caption);
}

bool CheckBox::Value() const {
    return static_cast<QCheckBox*>(widget())->isChecked();
}

void CheckBox::SetValue(bool ticked) {
    static_cast<QCheckBox*>(widget())->setChecked(ticked);
}

// --- Slider

Slider::Slider(Window& window, const QString& name)
    : Control(window, name, new QSlider(Qt::Horizontal)) {
    auto* slider = static_cast<QSlider*>(widget());
    slider->setRange(0, 100);
    // With tracking off, a drag reports one change on release rather than one per step.
    // valueChanged still fires for SetValue, and for a range change that pulls the value inside
    // the new range.
    slider->setTracking(false);
    QObject::connect(slider, &QSlider::valueChanged, slider, [this] {
        if (ValueChanged && live(*this))
            detail::guarded([this] { ValueChanged(); });
    });
}

int Slider::Minimum() const {
    return static_cast<QSlider*>(widget())->minimum();
}

int Slider::Maximum() const {
    return static_cast<QSlider*>(widget())->maximum();
}

int Slider::Value() const {
    return static_cast<QSlider*>(widget())->value();
}

void Slider::SetMinimum(int value) {
    static_cast<QSlider*>(widget())->setMinimum(value);
}

void Slider::SetMaximum(int value) {
    static_cast<QSlider*>(widget())->setMaximum(value);
}

void Slider::SetValue(int value) {
    static_cast<QSlider*>(widget())->setValue(value);
}

void Slider::SetLineStep(int step) {
    static_cast<QSlider*>(widget())->setSingleStep(step);
}

void Slider::SetPageStep(int step) {
    static_cast<QSlider*>(widget())->setPageStep(step);
}

// --- TabPanel

namespace {

// A tab caption is shown exactly as given: an "&" in it is a character, not a keyboard mnemonic.
QString shownCaption(QString caption) {
    // "a&b" is stored as "a&&b", and Caption() turns each "&&" back into "&", so a caption reads
    // back as it was given.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TabPanel::TabPanel(Window& window, const QString& name) : Control(window, name, new QTabWidget) {
    auto* tabs = static_cast<QTabWidget*>(widget());
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this] {
        // Runs on every tab change, before Change and whether or not Change is set or the window
        // is open.
        OwnerWindow().refreshControls();
        if (Change && live(*this))
            detail::guarded([this] { Change(); });
    });
}

void TabPanel::SetCaptions(const QStringList& captions) {
    auto* tabs = static_cast<QTabWidget*>(widget());
    // With signals blocked, removing or adding tabs fires no Change even when the current tab
    // moves. refreshControls runs once at the end instead.
    const QSignalBlocker blocker(tabs);
    // Extra tabs are dropped from the end; the loop then renames the tabs that remain and appends
    // empty pages for new captions.
    while (tabs->count() > captions.size())
        tabs->removeTab(tabs->count() - 1);
    for (int i = 0; i < captions.size(); ++i) {
        if (i < tabs->count())
            tabs->setTabText(i, shownCaption(captions[i]));
        else
            tabs->addTab(new QWidget, shownCaption(captions[i]));
    }
    OwnerWindow().refreshControls();
}

int TabPanel::TabCount() const {
    return static_cast<QTabWidget*>(widget())->count();
}

QString TabPanel::Caption(int index) const {
    return static_cast<QTabWidget*>(widget())->tabText(index).replace(QStringLiteral("&&"),
                                                                      QStringLiteral("&"));
}

void TabPanel::SetCaption(int index, const QString& caption) {
    auto* tabs = static_cast<QTabWidget*>(widget());
    // An index outside 0 to count - 1 is ignored without error.
    if (index >= 0 && index < tabs->count())
        tabs->setTabText(index, shownCaption(caption));
}

int TabPanel::Value() const {
    return static_cast<QTabWidget*>(widget())->currentIndex();
}

void TabPanel::SetValue(int index) {
    auto* tabs = static_cast<QTabWidget*>(widget());
    // An out-of-range index leaves the current tab unchanged, and no Change fires.
    if (index >= 0 && index < tabs->count())
        tabs->setCurrentIndex(index);
}

// --- ImageWell, Canvas, GroupBox, Rectangle, Separator

ImageWell::ImageWell(Window& window, const QString& name) : Control(window, name, nullptr) {
    setWidget(new ImageWellWidget(*this));
}

void ImageWell::SetImage(const Picture& picture) {
    m_image = picture;
    // Only schedules a repaint; paintEvent reads the image back from the owner.
    widget()->update();
}

Canvas::Canvas(Window& window, const QString& name) : Control(window, name, nullptr) {
    setWidget(new CanvasWidget(*this));
}

void Canvas::SetBackdrop(const Picture& picture) {
    m_backdrop = picture;
    widget()->update();
}

GroupBox::GroupBox(Window& window, const QString& name) : Control(window, name, new QGroupBox) {}

QString GroupBox::Caption() const {
    return static_cast<QGroupBox*>(widget())->title();
}

void GroupBox::SetCaption(const QString& caption) {
    static_cast<QGroupBox*>(widget())->setTitle(caption);
}

Rectangle::Rectangle(Window& window, const QString& name) : Control(window, name, nullptr) {
    setWidget(new RectangleWidget(*this));
}

void Rectangle::SetFillColor(unsigned rgb) {
    m_fill = rgb & 0xffffffu;
    widget()->update();
}

void Rectangle::SetBorderColor(unsigned rgb) {
    m_border = rgb & 0xffffffu;
    widget()->update();
}

void Rectangle::SetBorderWidth(int width) {
    // A negative width is stored as 0, which draws no border at all.
    m_borderWidth = std::max(0, width);
    widget()->update();
}

Separator::Separator(Window& window, const QString& name) : Control(window, name, new QFrame) {
    auto* line = static_cast<QFrame*>(widget());
    // The frame's HLine shape with a sunken shadow draws the separator line.
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}

} // namespace fw
