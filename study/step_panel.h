// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ejections one at a time: «Шаг», «Шаг назад», «Пуск»/«Пауза» at a chosen
// speed and a jump by K ejections, with the step's four values, its formulas
// and a ship that throws a portion at each step. A step is found from the
// recording's nearest checkpoint and playing is driven by a timer, so that a
// 30 M-step run steps as fast as a short one and the window never waits.
// Keys: → and ← step, Page Down and Page Up jump, Home and End go to the
// first and the last ejection, the space bar starts and pauses.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "calc/run_step.h"
#include "study/studied_run.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zarvel {

class StepShip;

class StepPanel : public QWidget {
    Q_OBJECT

public:
    explicit StepPanel(QWidget* parent = nullptr);

    // A new run starts at its first ejection, paused; nothing to step through
    // when it is empty or has no ejection.
    void setRun(StudiedRunPointer run);

    // The ejection on show, 1 … the run's count; 0 when there is none.
    std::int64_t number() const { return number_; }
    // The step on show.
    const std::optional<RunStep>& step() const { return step_; }
    bool playing() const;

    // Moves by `delta` ejections, stopping at the first and the last.
    void moveBy(std::int64_t delta);
    void goTo(std::int64_t number);
    // The jump field's K forward or back; a text that is not a count is
    // refused with a message under the field, and the step stays.
    void jumpForward();
    void jumpBack();
    // Starts playing (from the step on show) or pauses; playing pauses by
    // itself at the last ejection.
    void togglePlay();
    // Pauses, as leaving the tab or closing the window does.
    void pause();
    // How many steps a second playing takes: one of PlaySpeeds.
    int playSpeed() const;
    void setPlaySpeed(int stepsPerSecond);

    StepShip* ship() const { return ship_; }

signals:
    // The step on show changed (empty: none).
    void stepChanged(const std::optional<zarvel::RunStep>& step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The set-up, step by step.
    void createControls();
    void createValues();
    void createLayout();
    void connectControls();

    // The panel's keys; false for a key that is not one of them.
    bool handleKey(int key);
    void jumpBy(int sign);
    void onTick();
    void showStep(bool animate);
    void updateControls();

    StudiedRunPointer run_;
    std::int64_t number_ = 0;
    std::optional<RunStep> step_;

    QLabel* heading_;
    QPushButton* backButton_;
    QPushButton* forwardButton_;
    QPushButton* playButton_;
    QComboBox* speedChoice_;
    QLineEdit* jumpField_;
    QPushButton* jumpBackButton_;
    QPushButton* jumpForwardButton_;
    QLabel* jumpRefusal_;
    StepShip* ship_;
    std::array<QLabel*, 4> values_{};
    std::array<QLabel*, 3> formulas_{};
    QTimer* timer_;
    // The controls' column and the values', side by side or one under the other.
    QBoxLayout* columns_;
};

}  // namespace zarvel
