// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/reading_ticks.h"

#include <QFontMetrics>
#include <QPointer>

#include <cmath>

#include "qt_support/qt_text.h"
#include "text/number_words.h"

namespace zarvel {
namespace {

// The axis' length in pixels, along it.
int LengthOf(const QCPAxis& axis) {
    const QRect rect = axis.axisRect()->rect();
    return axis.orientation() == Qt::Horizontal ? rect.width() : rect.height();
}

int ExtentOf(const QCustomPlot& plot, Qt::Orientation orientation) {
    return orientation == Qt::Horizontal ? plot.viewport().width() : plot.viewport().height();
}

template <class Base>
class SpacedTicker : public Base {
public:
    explicit SpacedTicker(QCPAxis* axis) : axis_(axis) {
        if (axis != nullptr) {
            // The axis' length now is that of the plot's last layout, at
            // the plot's size now: what a page's size is measured from.
            laidExtent_ = ExtentOf(*axis->parentPlot(), axis->orientation());
            // The ticks are made before the plot's layout, from the axis'
            // length at the one before: where the layout then gives it
            // another length, the ticks are made again for it.
            laidOut_ = QObject::connect(axis->parentPlot(), &QCustomPlot::afterLayout, [this] { checkLength(); });
        }
    }
    ~SpacedTicker() override { QObject::disconnect(laidOut_); }
    SpacedTicker(const SpacedTicker&) = delete;
    SpacedTicker& operator=(const SpacedTicker&) = delete;

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override {
        if (axis_.isNull() || tickLabels == nullptr) {
            Base::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
            return;
        }
        usedLength_ = expectedLength();
        // The most ticks whose labels stand apart, down to one.
        const int most = this->tickCount();
        for (int count = most; count >= 1; --count) {
            this->setTickCount(count);
            Base::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
            if (apart(range, ticks, *tickLabels)) {
                break;
            }
        }
        this->setTickCount(most);
        if (ticks.size() < 2) {
            twoApart(range, locale, formatChar, precision, ticks, subTicks, *tickLabels);
        }
    }

protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return ToQString(AxisNumber(tick)); }

private:
    // The length the layout about to be made gives the axis: as long as at
    // the last layout, with what the plot gained or lost since (a page is
    // drawn at another size than the screen's).
    int expectedLength() const {
        const int now = ExtentOf(*axis_->parentPlot(), axis_->orientation());
        return LengthOf(*axis_) + now - laidExtent_;
    }

    bool apart(const QCPRange& range, const QVector<double>& ticks, const QVector<QString>& labels) const {
        const QFontMetrics metrics(axis_->tickLabelFont());
        const bool horizontal = axis_->orientation() == Qt::Horizontal;
        // Between two labels, at least half a line (a line's height on a value axis).
        const double gap = metrics.height() / (horizontal ? 1.0 : 2.0);
        const bool logarithmic = axis_->scaleType() == QCPAxis::stLogarithmic;
        const auto at = [&](double value) {
            const double lower = logarithmic ? std::log(range.lower) : range.lower;
            const double upper = logarithmic ? std::log(range.upper) : range.upper;
            const double v = logarithmic ? std::log(value) : value;
            return (v - lower) / (upper - lower) * usedLength_;
        };
        for (int i = 1; i < ticks.size() && i < labels.size(); ++i) {
            const double half = horizontal ? (metrics.horizontalAdvance(labels[i - 1]) +
                                              metrics.horizontalAdvance(labels[i])) /
                                                 2.0
                                           : metrics.height();
            if (std::abs(at(ticks[i]) - at(ticks[i - 1])) < half + gap) {
                return false;
            }
        }
        return true;
    }

    // Where even the fewest ticks leave one label or none (less than a
    // decade on a short axis, or large text), two round values as far apart
    // as the range holds, when their labels stand apart: an axis reads by two.
    void twoApart(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>& labels) {
        const double size = range.upper - range.lower;
        if (!(size > 0.0) || !std::isfinite(size)) {
            return;
        }
        const auto take = [&](const QVector<double>& pair) {
            const QVector<QString> pairLabels = this->createLabelVector(pair, locale, formatChar, precision);
            if (!apart(range, pair, pairLabels)) {
                return false;
            }
            ticks = pair;
            labels = pairLabels;
            if (subTicks != nullptr) {
                subTicks->clear();
            }
            return true;
        };
        // Over decades, the outermost powers of ten.
        if (axis_->scaleType() == QCPAxis::stLogarithmic && range.lower > 0.0) {
            const double low = std::pow(10.0, std::ceil(std::log10(range.lower)));
            const double high = std::pow(10.0, std::floor(std::log10(range.upper)));
            if (low < high && take({low, high})) {
                return;
            }
        }
        // From the step of the range's size down to a thousandth of it.
        const int top = static_cast<int>(std::floor(std::log10(size)));
        for (int exponent = top; exponent > top - 4; --exponent) {
            const double power = std::pow(10.0, exponent);
            for (const double mantissa : {5.0, 2.0, 1.0}) {
                const double step = mantissa * power;
                const double low = std::ceil(range.lower / step) * step;
                const double high = std::floor(range.upper / step) * step;
                if (!(low < high) || (axis_->scaleType() == QCPAxis::stLogarithmic && !(low > 0.0))) {
                    continue;
                }
                // The widest pair: a finer step only brings them closer.
                take({low, high});
                return;
            }
        }
    }

    void checkLength() {
        if (axis_.isNull()) {
            return;
        }
        laidExtent_ = ExtentOf(*axis_->parentPlot(), axis_->orientation());
        if (LengthOf(*axis_) == usedLength_) {
            retries_ = 0;
        } else if (retries_ < 3) {
            // A few times at most: the axis' length depends on the labels
            // beside it only a little, so it settles at once.
            ++retries_;
            axis_->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
        }
    }

    QPointer<QCPAxis> axis_;
    QMetaObject::Connection laidOut_;
    int usedLength_ = 0;
    int laidExtent_ = 0;
    int retries_ = 0;
};

}  // namespace

QSharedPointer<QCPAxisTicker> ReadingTicker(QCPAxis* axis) {
    return QSharedPointer<SpacedTicker<QCPAxisTicker>>::create(axis);
}

QSharedPointer<QCPAxisTickerLog> ReadingLogTicker(QCPAxis* axis) {
    return QSharedPointer<SpacedTicker<QCPAxisTickerLog>>::create(axis);
}

}  // namespace zarvel
