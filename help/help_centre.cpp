/*
 * Builds the help centre window from the static Topics table. _CreateControls0 lays down the grey
 * panel first. It then asks AddTopicLabel to build each topic label from its table row, parented
 * to that panel, and adds the title, logo, text area and close button. Every topic label shares
 * the same enter, exit and press handlers, which act on the label or table row they were bound to.
 * Pressing a topic puts that row's help text in the text area.
 */
#include "help/help_centre.h"

#include "framework/textfunctions.h"
#include "resources/help_texts.h"
#include "resources/picture_items.h"

// Rows run top to bottom by their top value, from 77 to 531. Each row holds the member that
// receives its label, so AddTopicLabel can find a row from a member alone.
const w_Help::Topic w_Help::Topics[16] = {
    {"Label13", &w_Help::m_label13, 77, "General Information", &General_Information},
    {"Label9", &w_Help::m_label9, 106, "Getting Started", &Getting_Started},
    {"Label1", &w_Help::m_label1, 136, "Adding New Entries", &Adding_New_Entries},
    {"Label2", &w_Help::m_label2, 165, "Editing Entries", &Editing_Entries},
    {"Label3", &w_Help::m_label3, 195, "Deleting Entries", &Deleting_Entries},
    {"Label4", &w_Help::m_label4, 225, "Backup Database", &Backup_Database},
    {"Label7", &w_Help::m_label7, 254, "Restore Database", &Restore_Database},
    {"Label6", &w_Help::m_label6, 284, "Import Data from Spreadsheets",
     &Import_Database_From_Spreadsheet},
    {"Label16", &w_Help::m_label16, 314, "Export Data to CSV", &Export_A_CSV_File},
    {"Label5", &w_Help::m_label5, 343, "Changing the Master Password",
     &Changing_The_Master_Password},
    {"Label8", &w_Help::m_label8, 373, "Delete a Whole Sheet of Data", &Delete_Whole_Sheet},
    {"Label18", &w_Help::m_label18, 405, "Website Button", &Website_Button},
    {"Label19", &w_Help::m_label19, 437, "Password Generator", &Password_Generator},
    {"Label20", &w_Help::m_label20, 469, "Sheet Customisation", &Sheet_Customisation},
    {"Label21", &w_Help::m_label21, 501, "Text Size", &Text_Size},
    {"Label17", &w_Help::m_label17, 531, "Quit and Lock Screen", &Quit_And_Lock_Screen},
};

void w_Help::Layout() {
    ApplyProperties({.title = QStringLiteral("Help Centre"),
                     .width = 851,
                     .height = 613,
                     .placement = 2,
                     .minimizeButton = true});
}

void w_Help::CreateControls() {
    _CreateControls0();
}

void w_Help::_CreateControls0() {
    // Added first because AddTopicLabel and the headings parent their labels to Rectangle1(). Its
    // 305 by 613 size covers the window's left side from top to bottom.
    auto& panel = Add(m_rectangle1, QStringLiteral("Rectangle1"), 0, 0, 305, 613);
    panel.SetFillColor(0xcccccc);
    panel.SetBorderWidth(0);

    // These nine members and the seven below name each of the sixteen table rows once, so every
    // topic gets a label. A label's position comes from the table, not from this call order.
    for (auto ref : {&w_Help::m_label1, &w_Help::m_label2, &w_Help::m_label3, &w_Help::m_label4,
                     &w_Help::m_label5, &w_Help::m_label6, &w_Help::m_label7, &w_Help::m_label8,
                     &w_Help::m_label13})
        AddTopicLabel(ref);

    auto& heading = Add(m_label14, QStringLiteral("Label14"), 41, 24, 209, 20);
    heading.SetTextSize(16);
    heading.SetTextUnit(0);
    heading.SetParentControl(panel);
    heading.SetText(QStringLiteral("Zelvorin"));
    heading.SetBold(true);
    heading.SetTextColor(0x000000);

    auto& subheading = Add(m_label15, QStringLiteral("Label15"), 41, 42, 209, 23);
    subheading.SetTextUnit(0);
    subheading.SetParentControl(panel);
    subheading.SetText(QStringLiteral("User Manual") + fw::Chr(13));
    subheading.SetBold(false);
    subheading.SetTextColor(0x000000);

    auto& logo = Add(m_canvas1, QStringLiteral("Canvas1"), 6, 30, 31, 30);
    logo.SetBackdrop(logosmall());
    logo.SetParentControl(panel);

    for (auto ref : {&w_Help::m_label9, &w_Help::m_label16, &w_Help::m_label17, &w_Help::m_label18,
                     &w_Help::m_label19, &w_Help::m_label20, &w_Help::m_label21})
        AddTopicLabel(ref);

    // The text area's right edge, 325 + 506 = 831, lines up with the close button's, 751 + 80.
    // This leaves 20 of the window's 851 width at the right.
    auto& text = Add(m_textArea1, QStringLiteral("TextArea1"), 325, 17, 506, 534);
    text.SetLineSpacing(1);
    text.SetTextUnit(0);
    text.SetReadOnly(true);
    text.SetTextFont(QStringLiteral("Arial"));
    text.Open = [this] { TextArea1_Open(); };

    auto& close = Add(m_pushButton1, QStringLiteral("PushButton1"), 751, 563, 80, 30);
    close.SetTextUnit(0);
    close.SetCaption(QStringLiteral("close"));
    close.SetDefault(false);
    close.SetCancel(false);
    close.Action = [this] { PushButton1_Action(); };
}

// Builds only the first row whose member equals ref; a member with no row adds no control.
void w_Help::AddTopicLabel(fw::ControlRef<fw::Label> w_Help::*ref) {
    for (const Topic& topic : Topics) {
        if (topic.ref != ref)
            continue;
        auto& label = Add(this->*ref, QString::fromLatin1(topic.label), 41, topic.top, 209, 20);
        label.SetTextUnit(0);
        label.SetParentControl(Rectangle1());
        label.SetText(QString::fromLatin1(topic.caption));
        label.SetTextFont(QStringLiteral("System"));
        label.SetTextColor(0x000000);
        label.SetAlignment(0);
        label.SetBold(false);
        // The handlers keep a reference to the label itself, so one pair of functions can bold and
        // unbold any of the sixteen labels.
        label.MouseEnter = [this, &label] { Topic_MouseEnter(label); };
        label.MouseExit = [this, &label] { Topic_MouseExit(label); };
        // topic refers into the static Topics array, so the reference stays valid for as long as
        // the program runs.
        label.MouseDown = [this, &topic](int, int) { return Topic_MouseDown(topic); };
        if (ref == &w_Help::m_label13)
            label.Open = [this] { Label13_Open(); };
        return;
    }
}

void w_Help::Topic_MouseEnter(fw::Label& label) {
    label.SetBold(true);
}

void w_Help::Topic_MouseExit(fw::Label& label) {
    label.SetBold(false);
}

bool w_Help::Topic_MouseDown(const Topic& topic) {
    TextArea1().SetText(topic.text());
    return false;
}

// Opening the text area fills it with General Information before any topic is pressed.
void w_Help::TextArea1_Open() {
    TextArea1().SetText(General_Information());
}

void w_Help::PushButton1_Action() {
    w_Help::instance().Close();
}
