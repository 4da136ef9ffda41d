// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/step_panel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "qt_support/qt_text.h"
#include "study/folding_row.h"
#include "study/step_ship.h"
#include "text/number_text.h"
#include "text/step_words.h"

namespace zarvel {
namespace {

// The portion's flight at each step: long enough to see at one step a
// second, and never longer than the time to the next step.
constexpr int LongestFlightMs = 450;
// Below this many milliseconds a step, the portion is drawn where it has
// gone instead of flying: an animation restarted every few milliseconds
// only flickers.
constexpr int ShortestFlightMs = 40;

// Each column's least width side by side: below twice this the two fold into one.
constexpr int ValuesLeastWidth = 260;

QLabel* Bold(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* Value(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAccessibleName(caption);
    return label;
}

}  // namespace

// The order matters: createLayout() places what the two calls before it make, connectControls()
// looks up the finished buttons, and setPlaySpeed() needs the filled speed list.
StepPanel::StepPanel(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("stepPanel"));
    setAccessibleName(ToQString(StepHeading));
    // The keys work wherever in the panel the focus is, the panel itself included.
    setFocusPolicy(Qt::StrongFocus);
    createControls();
    createValues();
    createLayout();
    connectControls();
    setPlaySpeed(PlaySpeeds[1]);
    showStep(false);
}

void StepPanel::createControls() {
    heading_ = Bold(QString(), this);
    heading_->setObjectName(QStringLiteral("stepHeading"));
    const auto button = [this](const char* name, std::string_view text, std::string_view hint) {
        auto* b = new QPushButton(ToQString(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(ToQString(hint));
        return b;
    };
    backButton_ = button("stepBack", StepBackCommand, StepBackHint);
    forwardButton_ = button("stepForward", StepForwardCommand, StepForwardHint);
    playButton_ = button("stepPlay", PlayCommand, PlayHint);
    speedChoice_ = new QComboBox(this);
    speedChoice_->setObjectName(QStringLiteral("stepSpeed"));
    speedChoice_->setAccessibleName(ToQString(PlaySpeedName));
    // Each entry carries its speed as data, and playSpeed() and setPlaySpeed() go by that number,
    // not by the words.
    for (const int speed : PlaySpeeds) {
        speedChoice_->addItem(ToQString(PlaySpeedWords(speed)), speed);
    }
    jumpField_ = new QLineEdit(ToQString(CountToText(UsualJump)), this);
    jumpField_->setObjectName(QStringLiteral("stepJump"));
    jumpField_->setAccessibleName(ToQString(JumpFieldName));
    jumpField_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));
    jumpBackButton_ = button("stepJumpBack", JumpBackCommand, JumpBackHint);
    jumpForwardButton_ = button("stepJumpForward", JumpForwardCommand, JumpForwardHint);
    jumpRefusal_ = new QLabel(this);
    jumpRefusal_->setObjectName(QStringLiteral("stepJumpRefusal"));
    jumpRefusal_->setWordWrap(true);
    jumpRefusal_->setTextFormat(Qt::PlainText);
    jumpRefusal_->setVisible(false);
    ship_ = new StepShip(this);
    ship_->setToolTip(ToQString(FirstStepHint));
}

void StepPanel::createValues() {
    // Same order as StepValueCaptions and the texts showStep() fills in by index. values_ has four
    // places, so StepValueCount must not exceed 4.
    static constexpr std::array<const char*, StepValueCount> names{"stepMassBefore", "stepGain", "stepSpeedAfter",
                                                                   "stepGas"};
    for (std::size_t i = 0; i < StepValueCount; ++i) {
        values_[i] = Value(names[i], ToQString(StepValueCaptions[i]), this);
    }
    static constexpr std::array<const char*, 3> formulaNames{"stepGainFormula", "stepSpeedFormula", "stepMassFormula"};
    for (std::size_t i = 0; i < formulas_.size(); ++i) {
        formulas_[i] = Value(formulaNames[i], QString(), this);
    }
}

void StepPanel::createLayout() {
    auto* steps = new QHBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->addWidget(backButton_);
    steps->addWidget(forwardButton_);
    steps->addWidget(playButton_);
    auto* speed = new QHBoxLayout;
    speed->setContentsMargins(0, 0, 0, 0);
    auto* speedCaption = new QLabel(ToQString(PlaySpeedCaption), this);
    speedCaption->setBuddy(speedChoice_);
    speed->addWidget(speedCaption);
    speed->addWidget(speedChoice_, 1);
    auto* jump = new QHBoxLayout;
    jump->setContentsMargins(0, 0, 0, 0);
    auto* jumpCaption = new QLabel(ToQString(JumpCaption), this);
    jumpCaption->setBuddy(jumpField_);
    jump->addWidget(jumpCaption);
    jump->addWidget(jumpField_, 1);
    auto* jumpButtons = new QHBoxLayout;
    jumpButtons->setContentsMargins(0, 0, 0, 0);
    jumpButtons->addWidget(jumpBackButton_);
    jumpButtons->addWidget(jumpForwardButton_);
    jumpButtons->addStretch(1);

    // The controls and the ship, then the values and the formulas: one
    // column in the narrow panel beside the chart, two side by side where
    // the panel goes under the chart and has its width.
    auto* controls = new QVBoxLayout;
    controls->addWidget(heading_);
    controls->addWidget(new FoldingRow(steps, speed, this));
    controls->addWidget(new FoldingRow(jump, jumpButtons, this));
    controls->addWidget(jumpRefusal_);
    controls->addWidget(ship_);
    controls->addStretch(1);
    auto* values = new QVBoxLayout;
    // The values' column never narrower than this.
    values->addSpacerItem(new QSpacerItem(ValuesLeastWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    for (std::size_t i = 0; i < StepValueCount; ++i) {
        auto* caption = Bold(ToQString(StepValueCaptions[i]) + QLatin1Char(':'), this);
        caption->setBuddy(values_[i]);
        values->addWidget(caption);
        values->addWidget(values_[i]);
    }
    values->addSpacing(6);
    for (auto* formula : formulas_) values->addWidget(formula);
    values->addStretch(1);
    // Layouts, not widgets, in one box: the wrapped texts then get the
    // height their width needs, in either direction.
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    columns_->addLayout(controls);
    columns_->addLayout(values, 1);
}

// With a spacing of 6 the fold point is 2 × 260 + 18 = 538: a width of 537 stacks the columns, 538
// sets them side by side.
void StepPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // By the width alone, which does not depend on the direction: the
    // columns do not go back and forth.
    const auto wanted = width() < 2 * ValuesLeastWidth + 3 * columns_->spacing() ? QBoxLayout::TopToBottom
                                                                                 : QBoxLayout::LeftToRight;
    if (columns_->direction() != wanted) columns_->setDirection(wanted);
}

void StepPanel::connectControls() {
    connect(backButton_, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(forwardButton_, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(playButton_, &QPushButton::clicked, this, &StepPanel::togglePlay);
    connect(jumpBackButton_, &QPushButton::clicked, this, &StepPanel::jumpBack);
    connect(jumpForwardButton_, &QPushButton::clicked, this, &StepPanel::jumpForward);
    connect(jumpField_, &QLineEdit::returnPressed, this, &StepPanel::jumpForward);
    // textEdited comes from the pupil's typing alone, not from setText(), so a refusal goes at the
    // first correction.
    connect(jumpField_, &QLineEdit::textEdited, this, [this] { jumpRefusal_->setVisible(false); });
    // A running timer takes the new interval at once. The division rounds down: 3 steps a second
    // give 333 ms.
    connect(speedChoice_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { timer_->setInterval(1000 / playSpeed()); });
    connect(timer_, &QTimer::timeout, this, &StepPanel::onTick);
    // A button takes the arrows to move the focus between buttons; in this
    // panel they step, as they do anywhere else in it.
    for (auto* button : findChildren<QPushButton*>()) button->installEventFilter(this);
}

// Sees a button's key before the button does, and true keeps it from the button. Space is left out
// because handleKey() would toggle playing whichever button has the focus; Enter and keys with a
// modifier pass through.
bool StepPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched) != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The space bar and Enter stay the focused button's own.
        if (key->modifiers() == Qt::NoModifier && key->key() != Qt::Key_Space && handleKey(key->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Stops the timer first, so that no tick steps through the new run. A null or empty run gives
// number_ 0, which showStep() turns into dashes and updateControls() into disabled moves.
void StepPanel::setRun(StudiedRunPointer run) {
    pause();
    run_ = std::move(run);
    number_ = run_ && run_->run.count() > 0 ? 1 : 0;
    showStep(false);
}

bool StepPanel::playing() const { return timer_->isActive(); }

int StepPanel::playSpeed() const { return speedChoice_->currentData().toInt(); }

// A speed not in the list leaves the choice as it is. The interval is set here as well because
// choosing the entry already chosen sends no change signal.
void StepPanel::setPlaySpeed(int stepsPerSecond) {
    const int index = speedChoice_->findData(stepsPerSecond);
    if (index >= 0) speedChoice_->setCurrentIndex(index);
    timer_->setInterval(1000 / playSpeed());
}

// The buttons, the keys, the jumps and the timer all move through here. At either end the number
// comes back unchanged, and the early return spares another flight and a needless stepChanged.
void StepPanel::moveBy(std::int64_t delta) {
    if (!run_) return;
    const std::int64_t moved = MovedStep(number_, delta, run_->run.count());
    if (moved == number_) return;
    number_ = moved;
    showStep(true);
}

// From step 10, goTo(4) is a move by -6 and goTo(25) one by 15; moveBy() then holds a number
// beyond the run at its ends.
void StepPanel::goTo(std::int64_t number) {
    if (!run_) return;
    moveBy(number < number_ ? -(number_ - number) : number - number_);
}

void StepPanel::jumpForward() { jumpBy(1); }
void StepPanel::jumpBack() { jumpBy(-1); }

// Reads the field anew at each jump. From step 30, a K of 100 back stops at step 1; a refused text
// moves nothing and takes the focus to the field.
void StepPanel::jumpBy(int sign) {
    const JumpReading reading = ReadJump(jumpField_->text().toStdString());
    if (!reading.jump) {
        // The text stays as typed, for the pupil to correct.
        jumpRefusal_->setText(ToQString(reading.refusal));
        jumpRefusal_->setVisible(true);
        jumpField_->setFocus();
        return;
    }
    jumpRefusal_->setVisible(false);
    moveBy(sign * *reading.jump);
}

// Does not start at the last ejection, nor in an empty run, where 0 >= 0 holds. The first move
// comes one interval later, so the button's text is updated here.
void StepPanel::togglePlay() {
    if (playing()) {
        pause();
        return;
    }
    if (!run_ || number_ >= run_->run.count()) return;
    timer_->start();
    updateControls();
}

void StepPanel::pause() {
    timer_->stop();
    updateControls();
}

// The end is checked after the move: from step 1 of 3, the second tick reaches step 3 and pauses
// at once. pause() also resets the play button, which moveBy() updated while the timer still ran.
void StepPanel::onTick() {
    moveBy(1);
    if (!run_ || number_ >= run_->run.count()) pause();
}

// Rebuilds all that is on show from run_ and number_, so both must be set before. Only moveBy()
// asks for a flight; a new run appears without one.
void StepPanel::showStep(bool animate) {
    step_.reset();
    if (run_ && number_ > 0) step_ = StepOfRun(run_->run, number_);
    if (step_) {
        const StepTexts texts = StepWords(run_->run.input(), *step_, run_->run.count());
        heading_->setText(ToQString(texts.heading));
        for (std::size_t i = 0; i < StepValueCount; ++i) values_[i]->setText(ToQString(texts.values[i]));
        for (std::size_t i = 0; i < formulas_.size(); ++i) formulas_[i]->setText(ToQString(texts.formulas[i]));
        setAccessibleDescription(ToQString(texts.announcement));
        // While playing, a flight takes at most nine tenths of the interval, to end before the
        // next step: 1 step a second gives min(450, 900) = 450 ms, 10 give 90. At 25 the interval
        // of 40 ms gives 36, below ShortestFlightMs, so 0 is passed and nothing flies. A step made
        // while paused gets the full 450.
        const int flight = std::min(LongestFlightMs, playing() ? timer_->interval() * 9 / 10 : LongestFlightMs);
        ship_->throwPortion(animate && flight >= ShortestFlightMs ? flight : 0);
    } else {
        heading_->setText(ToQString(run_ ? NoEjectionSteps : NoRunForSteps));
        for (auto* value : values_) value->setText(QStringLiteral("—"));
        for (auto* formula : formulas_) formula->clear();
        setAccessibleDescription(heading_->text());
        ship_->rest();
    }
    updateControls();
    // Sent last, when number(), step() and the controls already agree, so a listener may read the
    // panel back.
    emit stepChanged(step_);
}

// Works from run_, number_ and the timer, so it has to run after a change to one of them. At step
// 5 of 5 the forward moves are off and the back ones on; with a count of 0 both are off.
void StepPanel::updateControls() {
    const std::int64_t count = run_ ? run_->run.count() : 0;
    const bool any = count > 0;
    backButton_->setEnabled(any && number_ > 1);
    forwardButton_->setEnabled(any && number_ < count);
    playButton_->setText(ToQString(playing() ? PauseCommand : PlayCommand));
    playButton_->setEnabled(playing() || (any && number_ < count));
    jumpBackButton_->setEnabled(any && number_ > 1);
    jumpForwardButton_->setEnabled(any && number_ < count);
    jumpField_->setEnabled(any);
}

// True for a known key even when the step cannot move, so that at either end the key does not go
// on to a widget around the panel.
bool StepPanel::handleKey(int key) {
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    switch (key) {
    case Qt::Key_Right:
        moveBy(1);
        return true;
    case Qt::Key_Left:
        moveBy(-1);
        return true;
    case Qt::Key_PageDown:
        jumpForward();
        return true;
    case Qt::Key_PageUp:
        jumpBack();
        return true;
    case Qt::Key_Home:
        // Home and End pass the largest distance and leave the clamping to MovedStep(), which must
        // allow for it: from step 1 on, number_ + Most does not fit in 64 bits.
        moveBy(-Most);
        return true;
    case Qt::Key_End:
        moveBy(Most);
        return true;
    case Qt::Key_Space:
        togglePlay();
        return true;
    default:
        return false;
    }
}

// Gets the keys typed with the focus on the panel itself and those a focused child leaves unused;
// the jump field takes the arrows for its caret. Here the space bar does toggle playing.
void StepPanel::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && handleKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// number_ and step_ stay, so the panel comes back at the same step, but playing does not start
// again by itself.
void StepPanel::hideEvent(QHideEvent* event) {
    // Nobody watches a hidden panel: it must not go on stepping.
    pause();
    QWidget::hideEvent(event);
}

}  // namespace zarvel
