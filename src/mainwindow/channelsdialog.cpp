/*
 * Presents the channel choice as five check boxes and an OK button over the state in
 * program_.controls. A click on a box is stored there at once, and refresh() copies captions and
 * ticks the other way. OK runs ChannelsOK with the dialog's mode; dismissing it runs
 * CloseChannelsDialog.
 */
#include "mainwindow/channelsdialog.h"

// Qt
#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
// Position ties box to control: index 2 is Check3 and ChannelBlue. The loops count to 5, so the
// length must match.
constexpr ControlId kBoxes[] = { ControlId::ChannelRed, ControlId::ChannelGreen, ControlId::ChannelBlue,
    ControlId::ChannelAlpha, ControlId::ChannelsRemember };
} // namespace

ChannelsDialog::ChannelsDialog(Program& program, ChannelsMode mode, QWidget* parent)
    : QDialog(parent), program_(program), mode_(mode)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    for (int index = 0; index < 5; ++index) {
        boxes_[index] = new QCheckBox(this);
        boxes_[index]->setObjectName(QStringLiteral("Check%1").arg(index + 1));
        layout->addWidget(boxes_[index]);
        // Unlike toggled, clicked is not emitted by setChecked, so refresh() never writes back
        // here.
        connect(boxes_[index], &QCheckBox::clicked, this,
            [this, index](bool checked) { program_.controls.setChecked(kBoxes[index], checked); });
    }
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setDefault(true);
    layout->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, [this] {
        static_cast<void>(ChannelsOK(program_, mode_));
        accept();
    });
    // accept() does not emit rejected, so OK skips this.
    connect(this, &QDialog::rejected, this, [this] { CloseChannelsDialog(program_); });
    refresh();
    // Needs the captions refresh() has just set, as they determine the size hint.
    setFixedSize(sizeHint().expandedTo(QSize(200, 0)));
}

void ChannelsDialog::refresh()
{
    const Controls& controls = program_.controls;
    setWindowTitle(Text(controls.caption(ControlId::ChannelsDialog)));
    for (int index = 0; index < 5; ++index) {
        boxes_[index]->setText(Text(controls.caption(kBoxes[index])));
        boxes_[index]->setChecked(controls.checked(kBoxes[index]));
    }
    ok_->setText(Text(controls.caption(ControlId::ChannelsOk)));
}

} // namespace pictavo
