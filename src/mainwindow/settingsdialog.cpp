/*
 * Lets the user edit a draft of the settings that lives in the shared Program, not in the widgets.
 * Each user action calls a settings command on program_, and refresh() then copies captions, texts
 * and check marks from there back into the widgets. The handlers listen to textEdited and clicked,
 * which Qt sends for user actions and not for setText() or setChecked(), so refresh() can write to
 * the widgets without setting off another command. Closing passes through done(), which closes the
 * draft, so anything to be kept has to be applied before that.
 */
#include "mainwindow/settingsdialog.h"

// Qt
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settingscommands.h"
#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
// The boxes in their order, with their captions and the draft's values.
struct Box {
    ControlId caption;
    // A pointer to member, so the click handler and refresh() reach the same draft field through
    // one table entry.
    bool SettingsDraft::*value;
};
// The index in this table is also the index in boxes_, so the order decides both the place and the
// object name of a box: entry 0 is Check1, entry 4 is Check5. A new entry also needs a larger
// boxes_ and a higher bound in both loops that count to 5.
constexpr Box kBoxes[] = {
    { ControlId::TransparencySetting, &SettingsDraft::transparency },
    { ControlId::CompressGpfSetting, &SettingsDraft::cmpGPF },
    { ControlId::DefaultGpf2Setting, &SettingsDraft::defGPF2 },
    { ControlId::ZeroFilenameSetting, &SettingsDraft::zeroPaddedNames },
    { ControlId::HexFilenameSetting, &SettingsDraft::hexNames },
};

// The two pointers come in by reference, so the caller's members are filled here; Qt's parent
// chain owns the widgets.
QGroupBox* PathFrame(QWidget* parent, const char* name, QLineEdit*& text, const char* textName, QPushButton*& browse,
    const char* browseName)
{
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(frame);
    text = new QLineEdit(frame);
    text->setObjectName(QString::fromLatin1(textName));
    browse = new QPushButton(frame);
    browse->setObjectName(QString::fromLatin1(browseName));
    // Enter in a text box means OK, not another file dialog.
    browse->setAutoDefault(false);
    layout->addWidget(text, 1);
    layout->addWidget(browse);
    return frame;
}
} // namespace

SettingsDialog::SettingsDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program)
{
    setObjectName(QStringLiteral("Form2"));
    // With CustomizeWindowHint the title bar gets just the parts named here, a title and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    converterFrame_ = PathFrame(this, "Frame2", converterPath_, "Text1", converterBrowse_, "Command5");
    languageFrame_ = PathFrame(this, "Frame1", languageName_, "Text2", languageBrowse_, "Command1");
    layout->addWidget(converterFrame_);
    layout->addWidget(languageFrame_);
    auto* checks = new QGridLayout;
    for (int index = 0; index < 5; ++index) {
        boxes_[index] = new QCheckBox(this);
        boxes_[index]->setObjectName(QStringLiteral("Check%1").arg(index + 1));
        // Fills column by column, three boxes to each: indexes 0 to 2 go down column 0, while 3
        // and 4 land in rows 0 and 1 of column 1.
        checks->addWidget(boxes_[index], index % 3, index / 3);
        connect(boxes_[index], &QCheckBox::clicked, this, [this, index](bool checked) {
            SetSettingsCheck(program_, kBoxes[index].value, checked);
            refresh();
        });
    }
    layout->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto [button, name] :
        { std::pair { &ok_, "Command2" }, std::pair { &apply_, "Command3" }, std::pair { &cancel_, "Command4" } }) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    // Every other button has autoDefault off, so Enter stays with OK even when one of them has
    // been clicked.
    ok_->setDefault(true);
    layout->addLayout(buttons);

    connect(converterPath_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetSettingsText(program_, &SettingsDraft::nConvert, text.toStdString());
        refresh();
    });
    connect(languageName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetSettingsText(program_, &SettingsDraft::languageName, text.toStdString());
        refresh();
    });
    connect(converterBrowse_, &QPushButton::clicked, this, [this] { run(BrowseNconvert); });
    connect(languageBrowse_, &QPushButton::clicked, this, [this] { run(BrowseLanguageFile); });
    connect(apply_, &QPushButton::clicked, this, [this] { run(SettingsApply); });
    // Applying comes first, because accept() ends in done(), which closes the draft.
    connect(ok_, &QPushButton::clicked, this, [this] {
        SettingsApply(program_);
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Fills in the captions before the size is taken, as the size hint depends on them.
    refresh();
    // At least 420 wide, with the height left to the hint: a hint of 380 by 210 gives 420 by 210.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void SettingsDialog::run(const std::function<void(Program&)>& command)
{
    command(program_);
    refresh();
}

void SettingsDialog::refresh()
{
    const Controls& controls = program_.controls;
    setWindowTitle(Text(controls.caption(ControlId::SettingsDialog)));
    languageFrame_->setTitle(Text(controls.caption(ControlId::LanguageFrame)));
    converterFrame_->setTitle(Text(controls.caption(ControlId::ConverterFrame)));
    // A copy of the open draft, or one made from the settings in force when no draft is open.
    const SettingsDraft draft = program_.settingsDraft.value_or(DraftOf(program_.settings));
    // setText() moves the cursor to the end and clears the undo history. While the user types, the
    // draft already equals the box, so skipping equal text keeps the cursor where it is.
    if (converterPath_->text() != Text(draft.nConvert))
        converterPath_->setText(Text(draft.nConvert));
    if (languageName_->text() != Text(draft.languageName))
        languageName_->setText(Text(draft.languageName));
    for (int index = 0; index < 5; ++index) {
        boxes_[index]->setText(Text(controls.caption(kBoxes[index].caption)));
        boxes_[index]->setChecked(draft.*kBoxes[index].value);
    }
    languageBrowse_->setText(Text(controls.caption(ControlId::LanguageBrowse)));
    converterBrowse_->setText(Text(controls.caption(ControlId::ConverterBrowse)));
    ok_->setText(Text(controls.caption(ControlId::SettingsOk)));
    apply_->setText(Text(controls.caption(ControlId::SettingsApply)));
    apply_->setEnabled(draft.changed);
    cancel_->setText(Text(controls.caption(ControlId::SettingsCancel)));
}

void SettingsDialog::done(int result)
{
    // Whichever way it closes, the dialog's unsaved edits are gone; the next
    // opening reads them from the file again.
    CloseSettingsDialog(program_);
    // The draft is closed before the base class hides the dialog and sends finished(), so whoever
    // handles that signal finds it closed already.
    QDialog::done(result);
}

} // namespace pictavo
