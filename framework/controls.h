#pragma once

// The ordinary controls. Each is made by its window with Add<Kind>(name, left, top, width, height)
// (see control.h for what every control has: Visible, Enabled, SetFocus, position, anchoring,
// parent control, tab placement, text style, Open).
//
// PushButton   Caption; Default and Cancel flags, both settable at any time. Return/Enter in the
//              window presses the enabled, shown default button (a disabled one does nothing);
//              Escape presses the cancel button likewise. Action runs when the user presses it
//              (mouse, Space, or those keys). Push() presses it as the user would: nothing happens
//              while it is disabled or hidden, or while its window is blocked by a dialog (under
//              the test seams such a press made by a test is a problem: see seams.h).
// TextField    Text (never trimmed), Password (masked typing), Alignment (0 left, 1 centre,
//              2 right), ReadOnly, LimitText (0 = no limit: the field holds a text of any
//              length, so a long stored value is shown and saved back whole). SetText keeps as
//              much of a longer text as a set limit allows. No events.
// TextArea     Text (plain, replaces everything), ReadOnly (for the user only). Multi-line with a
//              vertical scroll bar.
// Label        Text (a trailing carriage return or line feed is not drawn; Text() gives it back
//              as set), Alignment (0 left, 1 centre, 2 right), TextColor 0xRRGGBB, Multiline
//              (wraps). Events MouseEnter, MouseExit, MouseDown(x, y) → bool (true claims the
//              press; the value changes nothing else).
// CheckBox     Caption, Value (ticked). Action when the user changes it.
// Slider       Minimum, Maximum, Value (kept inside the range), LineStep, PageStep.
//              ValueChanged whenever the value changes, by the user or by the program.
// TabPanel     Captions (one per tab, shown as given: "&" is no mnemonic), Caption(i)/SetCaption(i,
//              text), Value (current tab, 0-based) settable; Change whenever the value changes.
//              Controls put on a tab with SetTabPanel(panel, page) show only while that tab is
//              current.
// ImageWell    Image (a Picture or nil; drawn centred). MouseDown(x, y) → bool fires on the press,
//              not the release.
// Canvas       Backdrop (a Picture or nil, drawn at the top left); no drawing of its own; takes no
//              focus.
// GroupBox     Caption; a frame that holds other controls (their SetParentControl).
// Rectangle    FillColor, BorderColor (0xRRGGBB), BorderWidth.
// Separator    A horizontal line.

#include "framework/control.h"
#include "framework/picture.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace fw {

class PushButton : public Control {
public:
    PushButton(Window& window, const QString& name);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const { return m_default; }
    void SetDefault(bool on);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on) { m_cancel = on; }
    void Push();

    std::function<void()> Action;

private:
    bool m_default = false;
    bool m_cancel = false;
};

class TextField : public Control {
public:
    TextField(Window& window, const QString& name);
    QString Text() const;
    void SetText(const QString& text);
    bool Password() const;
    void SetPassword(bool masked);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int code);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetLimitText(int characters);

private:
    int m_alignment = 0;
};

class TextArea : public Control {
public:
    TextArea(Window& window, const QString& name);
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetLineSpacing(double) {}
};

class Label : public Control {
public:
    Label(Window& window, const QString& name);
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int code);
    unsigned TextColor() const { return m_textColor; }
    void SetTextColor(unsigned rgb);
    bool Multiline() const { return m_multiline; }
    void SetMultiline(bool on);

    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<bool(int x, int y)> MouseDown;

private:
    QString m_text;
    int m_alignment = 0;
    unsigned m_textColor = 0x000000;
    bool m_multiline = false;
};

class CheckBox : public Control {
public:
    CheckBox(Window& window, const QString& name);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Value() const;
    void SetValue(bool ticked);

    std::function<void()> Action;
};

class Slider : public Control {
public:
    Slider(Window& window, const QString& name);
    int Minimum() const;
    int Maximum() const;
    int Value() const;
    void SetMinimum(int value);
    void SetMaximum(int value);
    void SetValue(int value);
    void SetLineStep(int step);
    void SetPageStep(int step);

    std::function<void()> ValueChanged;
};

class TabPanel : public Control {
public:
    TabPanel(Window& window, const QString& name);
    void SetCaptions(const QStringList& captions);
    int TabCount() const;
    QString Caption(int index) const;
    void SetCaption(int index, const QString& caption);
    int Value() const;
    void SetValue(int index);

    std::function<void()> Change;
};

class ImageWell : public Control {
public:
    ImageWell(Window& window, const QString& name);
    Picture Image() const { return m_image; }
    void SetImage(const Picture& picture);

    std::function<bool(int x, int y)> MouseDown;

private:
    Picture m_image;
};

class Canvas : public Control {
public:
    Canvas(Window& window, const QString& name);
    Picture Backdrop() const { return m_backdrop; }
    void SetBackdrop(const Picture& picture);

private:
    Picture m_backdrop;
};

class GroupBox : public Control {
public:
    GroupBox(Window& window, const QString& name);
    QString Caption() const;
    void SetCaption(const QString& caption);
};

class Rectangle : public Control {
public:
    Rectangle(Window& window, const QString& name);
    unsigned FillColor() const { return m_fill; }
    void SetFillColor(unsigned rgb);
    unsigned BorderColor() const { return m_border; }
    void SetBorderColor(unsigned rgb);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

private:
    unsigned m_fill = 0xffffff;
    unsigned m_border = 0x000000;
    int m_borderWidth = 1;
};

class Separator : public Control {
public:
    Separator(Window& window, const QString& name);
};

} // namespace fw
