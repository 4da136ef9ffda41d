// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A chart's controls in a row above it where the row fits the width, or in a
// column under it where it does not: in large text on a small screen the
// chart keeps the page's whole width and the height of the scroll area it
// is in, the controls are scrolled to under it (their keys work anyway), and
// the page does not scroll sideways.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace zarvel {

class FoldingBar : public QWidget {
    Q_OBJECT

public:
    // Lays out `host`: `controls` in this order, the first taking a row's
    // spare width, with `content` under them or above them.
    FoldingBar(QWidget* host, const QList<QWidget*>& controls, QWidget* content);

    bool below() const;
    // The width the row needs; narrower, the controls go under the content.
    int rowWidth() const;
    // The column's: the host may be narrower than the row, and then folds.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* host_;
    QWidget* content_;
    int contentHeight_;       // the content's own least height
    QPointer<QWidget> view_;  // the scroll area's viewport the host is in
    QBoxLayout* outer_;
    QBoxLayout* bar_;
    QList<QWidget*> controls_;
};

}  // namespace zarvel
