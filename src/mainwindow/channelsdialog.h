#pragma once
// The Channels dialog: four channel boxes, Remember and OK.

// Qt
#include <QDialog>

#include "app/channelscommands.h"

class QCheckBox;
class QPushButton;

namespace pictavo {

class ChannelsDialog final : public QDialog {
public:
    ChannelsDialog(Program& program, ChannelsMode mode, QWidget* parent);

    void refresh();

private:
    Program& program_;
    ChannelsMode mode_;
    QCheckBox* boxes_[5] = {};
    QPushButton* ok_ = nullptr;
};

} // namespace pictavo
