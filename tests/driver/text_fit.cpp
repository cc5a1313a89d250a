/*
 * Finds texts that the visible widgets cannot show in full, by measuring each text with the
 * widget's own font and comparing it with the room its style or layout leaves. One pass goes
 * through the visible top-level windows, another through a window's widgets, where the kind of
 * widget decides which measurement applies. Charts and graphs report their own drawn texts, which
 * are checked against the widget's area. The findings are gathered as readable strings, and an
 * empty list means that nothing was found cut. Combo boxes are briefly opened on the way, so a
 * check is not purely passive.
 */
#include "text_fit.h"

#include "analyses/form2.h"
#include "chartstate/diag/diag.h"
#include "chartstate/graph/graph.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace kestrane::driver {

namespace {

// Gives for example Button1 "Save"; a widget without an object name is listed under its class
// name.
QString entry(const QWidget* widget, const QString& text) {
    const QString name =
        widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text);
}

// The widest line counts, since line breaks do not add to the width.
int textWidth(const QWidget* widget, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// A caption as drawn: "&&" shows one '&', a single '&' marks the shortcut.
QString withoutMnemonic(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the character after it: "Sa&ve" gives "Save" and "A && B"
        // gives "A & B". An '&' at the very end has nothing to mark and is kept.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        shown.append(caption[i]);
    }
    return shown;
}

bool labelCut(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
        return false;
    }
    // A contents width of 200 with margin 4 and indent 6 leaves 200 - 8 - 6 = 186. A negative
    // indent, Qt's way of saying none was set, counts as 0.
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    if (label->wordWrap()) {
        // A wrapped label breaks its lines to fit the width, so what it can run out of is height.
        return label->heightForWidth(label->width()) > label->height();
    }
    return textWidth(label, label->text()) > room;
}

// The style draws a button's caption in its contents rectangle, beside its icon.
bool buttonCut(const QPushButton* button) {
    if (button->text().isEmpty()) {
        return false;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    if (!button->icon().isNull()) {
        // The icon and a gap come off the caption's room: a 16-pixel icon takes 20.
        room -= button->iconSize().width() + 4;
    }
    return textWidth(button, withoutMnemonic(button->text())) > room;
}

void addCutCombo(QComboBox* combo, QStringList& cut) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    if (textWidth(combo, combo->currentText()) > room) {
        cut.append(entry(combo, combo->currentText()));
    }
    // An empty combo box has no list to open.
    if (combo->count() == 0) {
        return;
    }
    // The items as the open list shows them: the list is opened, read and closed.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    for (int row = 0; row < combo->count(); ++row) {
        // The rows are looked up under the combo's own root index and model column, which need not
        // be the model's first ones.
        const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
        if (textWidth(list, combo->itemText(row)) > list->visualRect(index).width()) {
            cut.append(entry(combo, combo->itemText(row) + QStringLiteral(" (an item)")));
        }
    }
    combo->hidePopup();
}

void addCutTabs(const QTabBar* bar, QStringList& cut) {
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const QString caption = withoutMnemonic(bar->tabText(i));
        // A tab that lies partly outside the bar is cut even if its caption fits. Otherwise a
        // caption of 70 with padding 24 needs 94 and is cut in a tab of 90.
        if (!bar->rect().contains(tab) || bar->fontMetrics().horizontalAdvance(caption) + padding > tab.width()) {
            cut.append(entry(bar, caption));
        }
    }
}

// Null means there are no columns to check. That covers list views and also header views, which
// are item views themselves and turn up among a window's children.
QHeaderView* headerOf(QAbstractItemView* view) {
    if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->isHeaderHidden() ? nullptr : tree->header();
    if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
    return nullptr;
}

void addCutColumns(QAbstractItemView* view, QStringList& cut) {
    QHeaderView* header = headerOf(view);
    if (header == nullptr || view->model() == nullptr) {
        return;
    }
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        // Each column is reported at most once: its items are measured only when the title fits.
        if (header->sectionSizeHint(c) > header->sectionSize(c)) {
            cut.append(entry(view, title));
        } else if (view->sizeHintForColumn(c) > header->sectionSize(c)) {
            cut.append(entry(view, title + QStringLiteral(" (an item)")));
        }
    }
}

// The texts a chart, a graph or the enlarged chart window drew, as they
// tell them; nothing for another control.
std::optional<QList<chartstate::DrawnText>> drawnTexts(const QWidget* widget) {
    if (auto* chart = qobject_cast<const chartstate::DIAG*>(widget)) return chart->drawnTexts();
    if (auto* graph = qobject_cast<const graph::Graph*>(widget)) return graph->drawnTexts();
    if (auto* enlarged = qobject_cast<const analyses::Form2*>(widget)) return enlarged->drawnTexts();
    return std::nullopt;
}

// A drawn text is cut when it was shortened, runs out of its room or out of
// the control (a text partly hidden is cut too).
void addCutDrawnTexts(const QWidget* widget, const QList<chartstate::DrawnText>& texts, QStringList& cut) {
    const QRectF own(QPointF(0, 0), QSizeF(widget->size()));
    for (const chartstate::DrawnText& text : texts) {
        // Half a pixel of tolerance absorbs rounding in the drawn positions: in a widget 100 wide,
        // a text ending at 100.4 passes and one ending at 100.6 is cut.
        if (!text.readWhole() || !own.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.place)) {
            cut.append(entry(widget, text.text));
        }
    }
}

}  // namespace

// Estimates the need as the title's width plus a quarter, plus a fixed allowance. A title of 200
// needs 250 + 120 = 370, so it is cut in a window 360 wide and fits in one of 370.
bool windowTitleCut(const QWidget* window) {
    constexpr int kIconAndButtons = 120;
    const int title =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(window->windowTitle());
    return !window->windowTitle().isEmpty() && title * 5 / 4 + kIconAndButtons > window->width();
}

QStringList cutTexts(QWidget* root) {
    QStringList cut;
    if (root->isWindow() && root->isVisible() && windowTitleCut(root)) {
        cut.append(entry(root, root->windowTitle() + QStringLiteral(" (the title)")));
    }
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren lists descendants only, so the root is added by hand. The list is complete
    // before the loop starts, and combo lists opened during it do not join in.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible()) {
            continue;
        }
        // Apart from the chain below: nullopt marks a widget that does not report drawn texts,
        // while an empty list is one that drew none.
        if (const auto drawn = drawnTexts(widget)) {
            addCutDrawnTexts(widget, *drawn, cut);
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && labelCut(label)) {
            cut.append(entry(label, label->text()));
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget);
                   frame && textWidth(frame, frame->title()) > frame->width()) {
            cut.append(entry(frame, frame->title()));
        } else if (auto* button = qobject_cast<QPushButton*>(widget); button && buttonCut(button)) {
            cut.append(entry(button, withoutMnemonic(button->text())));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            addCutCombo(combo, cut);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            addCutTabs(bar, cut);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            addCutColumns(view, cut);
        }
    }
    return cut;
}

QStringList cutTextsOfShownWindows() {
    QStringList cut;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Pop-up windows, such as an opened combo list, are left out; combo items are measured
        // through their combo box.
        if (!window->isVisible() || window->windowType() == Qt::Popup) {
            continue;
        }
        for (const QString& text : cutTexts(window)) {
            cut.append(QStringLiteral("%1: %2").arg(window->objectName(), text));
        }
    }
    return cut;
}

}  // namespace kestrane::driver
