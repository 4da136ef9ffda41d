// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form1.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <iterator>

#include "calc/ejection.h"
#include "runtime/error_report.h"
#include "runtime/number_text.h"
#include "window/outcome_text.h"
#include "window/wrapping_button.h"

namespace zarvel {
namespace {

// Every control asks for the face the layout was measured in. Where it is
// missing, Liberation Sans has nearly its widths; left to fontconfig the
// choice is DejaVu Sans, which is too wide: the title would be clipped.
constexpr auto LayoutFace = "MS Sans Serif";

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromLatin1(LayoutFace),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont LayoutFont(qreal points, bool bold, bool italic = false) {
    QFont font(QString::fromLatin1(LayoutFace));
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

// Restores the normal cursor however the calculation ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// A window decoration's usual room when the window has not been shown yet
// and its frame is still unknown: a title bar and thin borders.
constexpr QSize UsualFrame{8, 38};

}  // namespace

Form1::Form1(float targetSpeed, QWidget* parent) : QWidget(parent), targetSpeed_(targetSpeed) {
    InstallFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarvel"));

    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(background);
    setAutoFillBackground(true);

    // The controls sit on a fixed-size client area inside a frameless scroll
    // area: they never move when the window is resized, and on a screen
    // smaller than the layout the window can shrink and still reach them all.
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("Form1Client"));
    client_->setFixedSize(ClientSize);
    client_->setAutoFillBackground(true);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("Form1Scroll"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setAutoFillBackground(true);
    scrollArea_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(client_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollArea_);

    Label1 = addLabel("Label1", QStringLiteral("Рассчет  параметров космического  корабля"), {176, 24, 593, 49}, 18,
                      true);

    Image1 = new QLabel(client_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 16, 140, 400);
    Image1->setPixmap(QPixmap(QStringLiteral(":/window/spacecraft.gif")));
    Image1->setAccessibleName(QStringLiteral("Космический корабль с котом и собакой в иллюминаторах"));

    Text1 = addBox("Text1", {152, 440, 137, 57});
    Text2 = addBox("Text2", {152, 504, 137, 57});
    Text3 = addBox("Text3", {152, 568, 137, 57});
    Text4 = addBox("Text4", {152, 632, 137, 57});
    Text5 = addBox("Text5", {512, 144, 137, 49});
    Text6 = addBox("Text6", {512, 192, 137, 57});
    Text7 = addBox("Text7", {512, 256, 137, 57});
    Text8 = addBox("Text8", {512, 320, 137, 57});
    Label2 = addLabel("Label2", QStringLiteral("Масса каробля M0"), {24, 448, 121, 49}, 12);
    Label3 = addLabel("Label3", QStringLiteral("Скорость на старте  V0"), {24, 504, 121, 57}, 12);
    Label4 = addLabel("Label4", QStringLiteral("Масса выбросов газа m"), {24, 560, 121, 73}, 12);
    Label5 = addLabel("Label5", QStringLiteral("Скорость выбросов газов u"), {24, 632, 121, 65}, 12);
    Label6 = addLabel("Label6", QStringLiteral("Достигнутая скорость"), {376, 152, 129, 57}, 12);
    Label7 = addLabel("Label7", QStringLiteral("Масса корабля"), {376, 208, 129, 49}, 12);
    Label8 = addLabel("Label8", QStringLiteral("Масса выбрашеных газов"), {376, 256, 129, 65}, 12);
    Label9 = addLabel("Label9", QStringLiteral("Кол-во выбросов"), {376, 320, 129, 41}, 9.75);
    QLabel* Label10 = addLabel("Label10", QStringLiteral("кг"), {304, 448, 33, 33}, 12);
    QLabel* Label11 = addLabel("Label11", QStringLiteral("м/с"), {304, 512, 33, 33}, 12);
    QLabel* Label12 = addLabel("Label12", QStringLiteral("кг"), {304, 584, 33, 33}, 12);
    QLabel* Label13 = addLabel("Label13", QStringLiteral("м/с"), {296, 656, 49, 25}, 12);
    Command1 = addButton("Command1", QStringLiteral("Выполнить  рассчет"), {504, 448, 153, 65});
    Command2 = addButton("Command2", QStringLiteral("Очистка"), {504, 536, 153, 73});
    Command3 = addButton("Command3", QStringLiteral("Выход"), {512, 632, 145, 65});
    QLabel* Label14 = addLabel("Label14", QStringLiteral("м/с"), {664, 152, 65, 33}, 12);
    QLabel* Label15 = addLabel("Label15", QStringLiteral("кг"), {664, 208, 65, 33}, 12);
    QLabel* Label16 = addLabel("Label16", QStringLiteral("кг"), {664, 272, 65, 33}, 12);

    // A screen reader names each box by its caption and adds its unit.
    const struct {
        QLineEdit* box;
        QLabel* caption;
        QLabel* unit;
    } rows[] = {
        {Text1, Label2, Label10}, {Text2, Label3, Label11}, {Text3, Label4, Label12}, {Text4, Label5, Label13},
        {Text5, Label6, Label14}, {Text6, Label7, Label15}, {Text7, Label8, Label16}, {Text8, Label9, nullptr},
    };
    for (const auto& row : rows) {
        row.caption->setBuddy(row.box);
        row.box->setAccessibleName(row.caption->text().simplified());
        if (row.unit != nullptr) {
            row.box->setAccessibleDescription(row.unit->text());
        }
    }

    // Tab goes through the boxes, then the buttons, and round again.
    QWidget* const tabOrder[] = {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Command1, Command2, Command3};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    Text1->setFocus();

    // On a screen too small for the layout, whatever gets the focus scrolls
    // wholly into view: the scroll area alone would show a box's caret only.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && client_->isAncestorOf(now)) {
            const QRect area(now->mapTo(client_, QPoint(0, 0)), now->size());
            scrollArea_->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 8,
                                       area.height() / 2 + 8);
        }
    });

    connect(Command1, &QPushButton::clicked, this, &Form1::calculate);
    connect(Command2, &QPushButton::clicked, this, &Form1::clear);
    connect(Command3, &QPushButton::clicked, this, &Form1::exitProgram);

    resize(ClientSize);
}

QLabel* Form1::addLabel(const char* name, const QString& caption, QRect geometry, qreal points, bool italic) {
    auto* label = new QLabel(caption, client_);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(LayoutFont(points, true, italic));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* Form1::addBox(const char* name, QRect geometry) {
    auto* box = new QLineEdit(client_);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setFont(LayoutFont(12, false));
    return box;
}

WrappingButton* Form1::addButton(const char* name, const QString& caption, QRect geometry) {
    auto* button = new WrappingButton(caption, client_);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(LayoutFont(13.5, true));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QSize Form1::FittedSize(QSize available, QSize frame, int scrollBarExtent) {
    const QSize room = (available - frame).expandedTo(QSize(1, 1));
    bool scrollsDown = ClientSize.height() > room.height();
    const bool scrollsAcross = ClientSize.width() + (scrollsDown ? scrollBarExtent : 0) > room.width();
    if (scrollsAcross && !scrollsDown) {
        scrollsDown = ClientSize.height() + scrollBarExtent > room.height();
    }
    return QSize(ClientSize.width() + (scrollsDown ? scrollBarExtent : 0),
                 ClientSize.height() + (scrollsAcross ? scrollBarExtent : 0))
        .boundedTo(room);
}

void Form1::fitToScreen() {
    QScreen* const screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : UsualFrame;
    resize(FittedSize(screen->availableSize(), frame, style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

std::optional<double> Form1::readNumber(QLineEdit* box, QLabel* caption) {
    const QString text = box->text();
    if (const std::optional<double> number = TextToNumber(text.toStdString())) {
        return number;
    }
    ShowErrorReport(this, DescribeBadNumber(caption->text(), text));
    // Back in the box with its text selected, so the user can type over it.
    scrollArea_->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return std::nullopt;
}

void Form1::calculate() {
    // Every box is read before anything is stored, so a bad text leaves the
    // window exactly as it was.
    const struct {
        QLineEdit* box;
        QLabel* caption;
    } inputs[] = {{Text1, Label2}, {Text2, Label3}, {Text3, Label4}, {Text4, Label5}};
    float values[std::size(inputs)];
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        const std::optional<double> number = readNumber(inputs[i].box, inputs[i].caption);
        if (!number) {
            return;
        }
        values[i] = ToSingle(*number);
    }
    shipMass_ = values[0];
    speed_ = values[1];
    portionMass_ = values[2];
    gasSpeed_ = values[3];
    const EjectionInput input{shipMass_, speed_, portionMass_, gasSpeed_};

    EjectionOutcome outcome;
    {
        const WaitCursor waiting;
        outcome = RunEjections(input, targetSpeed_);
    }
    shipMass_ = outcome.state.ShipMass;
    speed_ = outcome.state.Speed;

    if (outcome.fault) {
        // The outputs keep what they showed: a half-done run has no result.
        ShowErrorReport(this, DescribeFault(input, outcome, targetSpeed_));
        return;
    }
    Text5->setText(ToQString(SingleToText(speed_)));
    Text6->setText(ToQString(SingleToText(shipMass_)));
    Text7->setText(ToQString(SingleToText(outcome.state.GasMass)));
    Text8->setText(ToQString(CountToText(outcome.state.EjectionCount)));
}

void Form1::clear() {
    // One blank, not the empty text: a number typed after it begins with a blank.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8}) {
        box->setText(QStringLiteral(" "));
    }
}

void Form1::exitProgram() {
    close();
    QCoreApplication::quit();
}

}  // namespace zarvel
