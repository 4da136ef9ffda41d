// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <thread>
#include <utility>

#include "qt_support/error_report.h"
#include "qt_support/qt_text.h"
#include "text/about_words.h"
#include "text/form_geometry.h"
#include "text/form_words.h"
#include "text/licence_words.h"
#include "text/menu_words.h"
#include "text/number_text.h"
#include "window/help_window.h"
#include "window/outcome_text.h"
#include "window/wrapping_button.h"

namespace zarvel {
namespace {

// Every control asks for the face the layout was measured in. Where it is
// missing, the faces made to its widths come first; left to fontconfig the
// choice is DejaVu Sans, which is too wide: the title would be clipped.
constexpr auto LayoutFace = "MS Sans Serif";

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromLatin1(LayoutFace),
                               {QStringLiteral("Arimo"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans"),
                                QStringLiteral("DejaVu Sans")});
}

// Sizes are in pixels of the layout's own 96 dpi (12 pt is 16 px): they grow
// with the geometry when Qt scales the window and stay in proportion with it
// when a larger font DPI leaves the geometry as it is.
QFont LayoutFont(int pixels, bool bold, bool italic = false) {
    QFont font(QString::fromLatin1(LayoutFace));
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

// A control's place on the client area.
constexpr QRect Place(std::string_view control) {
    const FormPlace& place = FormPlaceOf(control);
    return {place.left, place.top, place.width, place.height};
}

// 12 pt, 9.75 pt and 13.5 pt at 96 dpi; the title is 18 pt.
constexpr int CaptionPixels = 16;
constexpr int SmallCaptionPixels = 13;
constexpr int ButtonPixels = 18;
constexpr int TitlePixels = 24;

// The client area's colours do not follow the desktop: on a dark theme the
// captions would be drawn light on the fixed light grey. The boxes and
// buttons keep the theme's own colours, which are readable on themselves.
QPalette ClientPalette(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        palette.setColor(group, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    }
    return palette;
}

// Restores the normal cursor however the calculation ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The caption and the unit of box Text<index + 1>.
QString BoxCaption(std::size_t index) { return ToQString(FormBoxes[index].caption); }
QString BoxUnit(std::size_t index) { return ToQString(FormBoxes[index].unit); }

// A window decoration's usual room when the window has not been shown yet
// and its frame is still unknown: a title bar and thin borders.
constexpr QSize UsualFrame{8, 38};

// The scroll position along one axis that shows [start, start + length) in a
// view of `view` pixels now at `value`, moving as little as possible; an area
// longer than the view shows its beginning.
int ScrollToShow(int value, int view, int start, int length, int margin) {
    margin = std::clamp((view - length) / 2, 0, margin);
    if (start - margin < value || length > view) {
        return start - margin;
    }
    if (start + length + margin > value + view) {
        return start + length + margin - view;
    }
    return value;
}

}  // namespace

Form1::Form1(float targetSpeed, QWidget* parent) : QMainWindow(parent), targetSpeed_(targetSpeed) {
    // The picture is decoded off the GUI thread while the controls are made:
    // decoding the GIF was some 2.5 ms of the start, and the first box, which
    // loads the font database, takes longer still. A QImage, unlike a
    // QPixmap, may be made on any thread.
    QImage picture;
    std::jthread decoding([&picture] { picture = QImage(QStringLiteral(":/window/spacecraft.gif")); });
    InstallFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarvel"));

    createClientArea();
    createTitle();
    createBoxes();
    createCaptions();
    createButtons();
    createRows();
    createTabOrder();
    createFocusScrolling();
    createMenus();
    decoding.join();
    Image1->setPixmap(QPixmap::fromImage(std::move(picture)));
    resize(ClientSize.width(), ClientSize.height() + menuBarHeight());
}

void Form1::createClientArea() {
    // The controls sit on a fixed-size client area inside a frameless scroll
    // area: they never move when the window is resized, and on a screen
    // smaller than the layout the window can shrink and still reach them all.
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("Form1Client"));
    client_->setFixedSize(ClientSize);
    client_->setAutoFillBackground(true);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("Form1Scroll"));
    scrollArea_->setPalette(ClientPalette(scrollArea_->palette()));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setBackgroundRole(QPalette::Window);
    scrollArea_->setAutoFillBackground(true);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setAutoFillBackground(true);
    scrollArea_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(client_);
    setCentralWidget(scrollArea_);
}

void Form1::createTitle() {
    Label1 = addLabel("Label1", ToQString(FormTitle), Place("Label1"), TitlePixels, true);

    Image1 = new QLabel(client_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Place("Image1"));
    Image1->setAccessibleName(ToQString(SpacecraftDescription));
}

void Form1::createBoxes() {
    Text1 = addBox("Text1", Place("Text1"));
    Text2 = addBox("Text2", Place("Text2"));
    Text3 = addBox("Text3", Place("Text3"));
    Text4 = addBox("Text4", Place("Text4"));
    Text5 = addBox("Text5", Place("Text5"));
    Text6 = addBox("Text6", Place("Text6"));
    Text7 = addBox("Text7", Place("Text7"));
    Text8 = addBox("Text8", Place("Text8"));
}

void Form1::createCaptions() {
    Label2 = addLabel("Label2", BoxCaption(0), Place("Label2"), CaptionPixels);
    Label3 = addLabel("Label3", BoxCaption(1), Place("Label3"), CaptionPixels);
    Label4 = addLabel("Label4", BoxCaption(2), Place("Label4"), CaptionPixels);
    Label5 = addLabel("Label5", BoxCaption(3), Place("Label5"), CaptionPixels);
    Label6 = addLabel("Label6", BoxCaption(4), Place("Label6"), CaptionPixels);
    Label7 = addLabel("Label7", BoxCaption(5), Place("Label7"), CaptionPixels);
    Label8 = addLabel("Label8", BoxCaption(6), Place("Label8"), CaptionPixels);
    Label9 = addLabel("Label9", BoxCaption(7), Place("Label9"), SmallCaptionPixels);
    Label10 = addLabel("Label10", BoxUnit(0), Place("Label10"), CaptionPixels);
    Label11 = addLabel("Label11", BoxUnit(1), Place("Label11"), CaptionPixels);
    Label12 = addLabel("Label12", BoxUnit(2), Place("Label12"), CaptionPixels);
    Label13 = addLabel("Label13", BoxUnit(3), Place("Label13"), CaptionPixels);
    Label14 = addLabel("Label14", BoxUnit(4), Place("Label14"), CaptionPixels);
    Label15 = addLabel("Label15", BoxUnit(5), Place("Label15"), CaptionPixels);
    Label16 = addLabel("Label16", BoxUnit(6), Place("Label16"), CaptionPixels);
}

void Form1::createButtons() {
    Command1 = addButton("Command1", ToQString(CalculateCommand), Place("Command1"));
    Command2 = addButton("Command2", ToQString(ClearCommand), Place("Command2"));
    Command3 = addButton("Command3", ToQString(ExitCommand), Place("Command3"));

    connect(Command1, &QPushButton::clicked, this, &Form1::calculate);
    connect(Command2, &QPushButton::clicked, this, &Form1::clear);
    connect(Command3, &QPushButton::clicked, this, &Form1::exitProgram);
}

void Form1::createRows() {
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
        QRect area = row.caption->geometry() | row.box->geometry();
        if (row.unit != nullptr) {
            row.box->setAccessibleDescription(row.unit->text());
            area |= row.unit->geometry();
        }
        rowOf_.insert(row.box, area);
        if (row.box == Text5 || row.box == Text6 || row.box == Text7 || row.box == Text8) {
            outputBlock_ |= area;
        }
        // Enter in any box calculates, as in a calculator.
        connect(row.box, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    }
}

void Form1::createTabOrder() {
    // Tab goes through the boxes, then the buttons, and round again.
    QWidget* const tabOrder[] = {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Command1, Command2, Command3};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    Text1->setFocus();
}

void Form1::createFocusScrolling() {
    // On a screen too small for the layout, whatever gets the focus scrolls
    // wholly into view, a box with its caption and unit: the scroll area
    // alone would show a box's caret only.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && client_->isAncestorOf(now)) {
            scrollToShow(rowOf_.value(now, QRect(now->mapTo(client_, QPoint(0, 0)), now->size())));
        }
    });
}

void Form1::createMenus() {
    QMenu* calculation = menuBar()->addMenu(ToQString(CalculationMenuTitle));
    calculation->setObjectName(QStringLiteral("CalculationMenu"));
    QAction* calculateAction = calculation->addAction(ToQString(CalculateMenuItem));
    calculateAction->setObjectName(QStringLiteral("CalculateAction"));
    calculateAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(calculateAction, &QAction::triggered, Command1, &QPushButton::click);
    QAction* clearAction = calculation->addAction(ToQString(ClearMenuItem));
    clearAction->setObjectName(QStringLiteral("ClearAction"));
    connect(clearAction, &QAction::triggered, Command2, &QPushButton::click);
    calculation->addSeparator();
    QAction* exitAction = calculation->addAction(ToQString(ExitMenuItem));
    exitAction->setObjectName(QStringLiteral("ExitAction"));
    exitAction->setShortcuts(QKeySequence::Quit);
    exitAction->setMenuRole(QAction::QuitRole);
    connect(exitAction, &QAction::triggered, Command3, &QPushButton::click);

    helpMenu_ = menuBar()->addMenu(ToQString(HelpMenuTitle));
    helpMenu_->setObjectName(QStringLiteral("HelpMenu"));
    QAction* helpAction = helpMenu_->addAction(ToQString(HelpMenuItem));
    helpAction->setObjectName(QStringLiteral("HelpAction"));
    helpAction->setShortcuts(QKeySequence::HelpContents);
    connect(helpAction, &QAction::triggered, this, &Form1::showHelp);
    helpMenu_->addSeparator();
    QAction* aboutAction = helpMenu_->addAction(ToQString(AboutMenuItem));
    aboutAction->setObjectName(QStringLiteral("AboutAction"));
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, &Form1::showAbout);
    QAction* aboutQtAction = helpMenu_->addAction(ToQString(AboutQtMenuItem));
    aboutQtAction->setObjectName(QStringLiteral("AboutQtAction"));
    aboutQtAction->setMenuRole(QAction::AboutQtRole);
    connect(aboutQtAction, &QAction::triggered, this, [this] { QMessageBox::aboutQt(this, ToQString(AboutQtTitle)); });
}

std::array<QString, 4> Form1::inputTexts() const {
    return {Text1->text(), Text2->text(), Text3->text(), Text4->text()};
}

void Form1::setInputTexts(const std::array<QString, 4>& texts) {
    const std::array boxes{Text1, Text2, Text3, Text4};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!texts[i].isEmpty()) {
            boxes[i]->setText(texts[i]);
        }
    }
}

void Form1::addStudyAction(QAction* action) {
    if (studyMenu_ == nullptr) {
        studyMenu_ = new QMenu(ToQString(StudyMenuTitle), menuBar());
        studyMenu_->setObjectName(QStringLiteral("StudyMenu"));
        menuBar()->insertMenu(helpMenu_->menuAction(), studyMenu_);
    }
    studyMenu_->addAction(action);
}

QLabel* Form1::addLabel(const char* name, const QString& caption, QRect geometry, int pixels, bool italic) {
    auto* label = new QLabel(caption, client_);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(LayoutFont(pixels, true, italic));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* Form1::addBox(const char* name, QRect geometry) {
    auto* box = new QLineEdit(client_);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setFont(LayoutFont(CaptionPixels, false));
    return box;
}

WrappingButton* Form1::addButton(const char* name, const QString& caption, QRect geometry) {
    auto* button = new WrappingButton(caption, client_);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(LayoutFont(ButtonPixels, true));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

int Form1::menuBarHeight() const {
    QMenuBar* const bar = menuBar();
    if (bar->isNativeMenuBar()) {
        return 0;
    }
    // As the main window's layout measures it: a narrow window wraps the menus.
    return bar->hasHeightForWidth() ? bar->heightForWidth(ClientSize.width()) : bar->sizeHint().height();
}

QSize Form1::FittedSize(QSize available, QSize frame, int menuBar, int scrollBarExtent) {
    const QSize room = (available - frame - QSize(0, menuBar)).expandedTo(QSize(1, 1));
    bool scrollsDown = ClientSize.height() > room.height();
    const bool scrollsAcross = ClientSize.width() + (scrollsDown ? scrollBarExtent : 0) > room.width();
    if (scrollsAcross && !scrollsDown) {
        scrollsDown = ClientSize.height() + scrollBarExtent > room.height();
    }
    return QSize(ClientSize.width() + (scrollsDown ? scrollBarExtent : 0),
                 ClientSize.height() + (scrollsAcross ? scrollBarExtent : 0))
               .boundedTo(room) +
           QSize(0, menuBar);
}

void Form1::fitToScreen() {
    QScreen* const screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    fitInto(screen->availableGeometry());
}

void Form1::fitInto(const QRect& available) {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : UsualFrame;
    const QSize fitted = FittedSize(available.size(), frame, menuBarHeight(),
                                    style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    resize(fitted);
    const QSize full(ClientSize.width(), ClientSize.height() + menuBarHeight());
    if (fitted.width() < full.width() || fitted.height() < full.height()) {
        // The window manager would place a window this large anywhere, even
        // with its title bar under a panel: the frame's corner goes where the
        // free area begins (move() places the frame, not the client area).
        move(available.topLeft());
    }
}

void Form1::scrollToShow(const QRect& area) {
    constexpr int Margin = 8;
    const QSize view = scrollArea_->viewport()->size();
    QScrollBar* const across = scrollArea_->horizontalScrollBar();
    QScrollBar* const down = scrollArea_->verticalScrollBar();
    across->setValue(ScrollToShow(across->value(), view.width(), area.left(), area.width(), Margin));
    down->setValue(ScrollToShow(down->value(), view.height(), area.top(), area.height(), Margin));
}

std::optional<double> Form1::readNumber(QLineEdit* box, QLabel* caption) {
    const QString text = box->text();
    if (const std::optional<double> number = TextToNumber(text.toStdString())) {
        return number;
    }
    showNoResult(DescribeBadNumber(caption->text(), text));
    // Back in the box with its text selected, so the user can type over it.
    scrollToShow(rowOf_.value(box));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return std::nullopt;
}

void Form1::showNoResult(const QString& message) {
    // Emptied before the message shows: an earlier result left beside the new
    // inputs would read as their answer while the user reads why there is none.
    for (QLineEdit* box : {Text5, Text6, Text7, Text8}) {
        box->clear();
    }
    ShowErrorReport(this, message);
}

void Form1::calculate() {
    // Every box is read before anything is stored, so a bad text leaves the
    // inputs and the quantities as they were; only the outputs are emptied.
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
        // A half-done run, or one that can never pass the target, has no result.
        showNoResult(DescribeFault(input, outcome, targetSpeed_));
    } else {
        Text5->setText(ToQString(SingleToText(speed_)));
        Text6->setText(ToQString(SingleToText(shipMass_)));
        Text7->setText(ToQString(SingleToText(outcome.state.GasMass)));
        Text8->setText(ToQString(CountToText(outcome.state.EjectionCount)));
        // On a small screen the result may be scrolled away from the buttons.
        scrollToShow(outputBlock_);
    }
    emit calculated(input, outcome);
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

HelpWindow* Form1::helpWindow() {
    if (helpWindow_ == nullptr) {
        helpWindow_ = new HelpWindow(ToQString(SingleToText(targetSpeed_)), ToQString(TargetSpeedMeaning(targetSpeed_)),
                                     this);
    }
    return helpWindow_;
}

void Form1::showHelpAt(const QString& section) { helpWindow()->showSection(section); }

void Form1::showHelp() {
    helpWindow();
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void Form1::showAbout() {
    const QString program = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    const QString name = QStringLiteral("<b>%1</b>").arg(program.toHtmlEscaped());
    const QString licence = QStringLiteral("<span style=\"white-space: nowrap\">%1</span>").arg(ToQString(LicenceId));
    const auto paragraph = [](const std::string& sentence) {
        return QStringLiteral("<p>") + ToQString(sentence) + QStringLiteral("</p>");
    };
    QString text = QStringLiteral("<h3>Zarvel</h3>");
    text += paragraph(AboutProgram(name.toStdString(), version.toHtmlEscaped().toStdString()));
    text += paragraph(AboutPurpose(SingleToText(targetSpeed_), TargetSpeedMeaning(targetSpeed_)));
    text += paragraph(LicenceSentence(licence.toStdString()));
    text += paragraph(AboutQtVersions(QT_VERSION_STR, qVersion()));
    QMessageBox::about(this, ToQString(AboutTitle), text);
}

}  // namespace zarvel
