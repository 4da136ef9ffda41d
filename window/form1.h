// The program's one window.
#pragma once

#include <QWidget>

namespace zarvel {

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(float targetSpeed, QWidget* parent = nullptr);

private:
    float targetSpeed_;
};

}  // namespace zarvel
