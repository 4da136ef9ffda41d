// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A splitter that puts its panes side by side where there is room for them
// and folds the later ones under the first where there is not: on a small
// screen or in large text the side panel goes under the chart, which keeps
// the height of the scroll area the splitter is in.
#pragma once

#include <QSplitter>

namespace zarvel {

class FoldingSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit FoldingSplitter(QWidget* parent = nullptr);

    bool folded() const { return orientation() == Qt::Vertical; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fold();
};

}  // namespace zarvel
