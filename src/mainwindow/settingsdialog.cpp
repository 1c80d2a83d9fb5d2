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
std::string CheckName(int index)
{
    return "Form2.Check" + std::to_string(index + 1);
}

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
            SetSettingsCheck(program_, CheckName(index), checked);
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
        SetSettingsText(program_, "Form2.Text1", text.toStdString());
        refresh();
    });
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetSettingsText(program_, "Form2.Text2", text.toStdString());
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
    setWindowTitle(Text(controls.caption("Form2")));
    frame1_->setTitle(Text(controls.caption("Form2.Frame1")));
    frame2_->setTitle(Text(controls.caption("Form2.Frame2")));
    if (text1_->text() != Text(controls.caption("Form2.Text1")))
        text1_->setText(Text(controls.caption("Form2.Text1")));
    if (text2_->text() != Text(controls.caption("Form2.Text2")))
        text2_->setText(Text(controls.caption("Form2.Text2")));
    for (int index = 0; index < 5; ++index) {
        checks_[index]->setText(Text(controls.caption(CheckName(index))));
        checks_[index]->setChecked(controls.checked(CheckName(index)));
    }
    command1_->setText(Text(controls.caption("Form2.Command1")));
    command5_->setText(Text(controls.caption("Form2.Command5")));
    command2_->setText(Text(controls.caption("Form2.Command2")));
    command3_->setText(Text(controls.caption("Form2.Command3")));
    command3_->setEnabled(controls.enabled("Form2.Command3"));
    command4_->setText(Text(controls.caption("Form2.Command4")));
}

void SettingsDialog::done(int result)
{
    // Whichever way it closes, the dialog's unsaved edits are gone; the next
    // opening reads them from the file again.
    CloseSettingsDialog(program_);
    QDialog::done(result);
}

} // namespace pictavo
