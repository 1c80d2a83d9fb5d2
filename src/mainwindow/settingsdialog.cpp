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
constexpr ControlId kBoxes[] = { ControlId::TransparencySetting, ControlId::CompressGpfSetting,
    ControlId::DefaultGpf2Setting, ControlId::ZeroFilenameSetting, ControlId::HexFilenameSetting };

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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    frame2_ = PathFrame(this, "Frame2", text1_, "Text1", command5_, "Command5");
    frame1_ = PathFrame(this, "Frame1", text2_, "Text2", command1_, "Command1");
    layout->addWidget(frame2_);
    layout->addWidget(frame1_);
    auto* checks = new QGridLayout;
    for (int index = 0; index < 5; ++index) {
        checks_[index] = new QCheckBox(this);
        checks_[index]->setObjectName(QStringLiteral("Check%1").arg(index + 1));
        checks->addWidget(checks_[index], index % 3, index / 3);
        connect(checks_[index], &QCheckBox::clicked, this, [this, index](bool checked) {
            SetSettingsCheck(program_, kBoxes[index], checked);
            refresh();
        });
    }
    layout->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto [button, name] : { std::pair { &command2_, "Command2" }, std::pair { &command3_, "Command3" },
             std::pair { &command4_, "Command4" } }) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    command2_->setDefault(true);
    layout->addLayout(buttons);

    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetSettingsText(program_, ControlId::ConverterPath, text.toStdString());
        refresh();
    });
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetSettingsText(program_, ControlId::LanguageName, text.toStdString());
        refresh();
    });
    connect(command5_, &QPushButton::clicked, this, [this] { run(BrowseNconvert); });
    connect(command1_, &QPushButton::clicked, this, [this] { run(BrowseLanguageFile); });
    connect(command3_, &QPushButton::clicked, this, [this] { run(SettingsApply); });
    connect(command2_, &QPushButton::clicked, this, [this] {
        SettingsApply(program_);
        accept();
    });
    connect(command4_, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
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
    frame1_->setTitle(Text(controls.caption(ControlId::LanguageFrame)));
    frame2_->setTitle(Text(controls.caption(ControlId::ConverterFrame)));
    if (text1_->text() != Text(controls.caption(ControlId::ConverterPath)))
        text1_->setText(Text(controls.caption(ControlId::ConverterPath)));
    if (text2_->text() != Text(controls.caption(ControlId::LanguageName)))
        text2_->setText(Text(controls.caption(ControlId::LanguageName)));
    for (int index = 0; index < 5; ++index) {
        checks_[index]->setText(Text(controls.caption(kBoxes[index])));
        checks_[index]->setChecked(controls.checked(kBoxes[index]));
    }
    command1_->setText(Text(controls.caption(ControlId::LanguageBrowse)));
    command5_->setText(Text(controls.caption(ControlId::ConverterBrowse)));
    command2_->setText(Text(controls.caption(ControlId::SettingsOk)));
    command3_->setText(Text(controls.caption(ControlId::SettingsApply)));
    command3_->setEnabled(controls.enabled(ControlId::SettingsApply));
    command4_->setText(Text(controls.caption(ControlId::SettingsCancel)));
}

void SettingsDialog::done(int result)
{
    // Whichever way it closes, the dialog's unsaved edits are gone; the next
    // opening reads them from the file again.
    CloseSettingsDialog(program_);
    QDialog::done(result);
}

} // namespace pictavo
