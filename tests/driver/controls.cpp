/*
 * Finds, reads and operates Qt widgets the way a user at the screen would. findControl turns an
 * object name into a QObject pointer, which the caller then hands to a reader or an action; these
 * choose their behaviour by trying casts in turn. Item clicks look the text up in the view's
 * model, scroll the item into view and send QTest mouse events to the viewport. A refused action
 * returns false through fail, which fills in the error. Nothing is remembered between calls, and
 * the pointers handed in must not be null.
 */
#include "controls.h"

#include "graph_reading.h"

#include "chartstate/diag/diag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace kestrane::driver {

namespace {

// The active modal window comes first, so that when it and the main window both hold a control of
// the same name, the modal one is found. It is a top-level widget too, hence the test against
// listing it twice.
QList<QWidget*> searchOrder() {
    QList<QWidget*> windows;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        windows.append(modal);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !windows.contains(window)) {
            windows.append(window);
        }
    }
    return windows;
}

QString itemText(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// Searches column 0 depth first, case-sensitively, and stops at the first hit, so of two items
// with the same text the upper one is taken. Gives an invalid index when nothing matches.
QModelIndex findItem(QAbstractItemView* view, const QString& text) {
    const QAbstractItemModel* model = view->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// Lists each item directly before its descendants and drops the depth: a tree with A, its child B,
// then C gives A, B, C. The default parent is the invisible root.
QStringList modelItems(const QAbstractItemModel* model, const QModelIndex& parent = {}) {
    QStringList items;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        items.append(itemText(index));
        items.append(modelItems(model, index));
    }
    return items;
}

bool fail(QString& error, const QString& why) {
    error = why;
    return false;
}

// Types text keystroke by keystroke; characters outside ASCII included.
// A line break is typed with the Enter key, as a user starts a new line.
void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
        } else {
            // The character travels as the event's text with an unknown key code, so no key has to
            // be found for letters such as é.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Selects the whole text of a multi-line box with the keyboard and types
// `text` over it, or clears it with Delete when `text` is empty.
void typeOver(QWidget* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selection by itself, but an empty text sends no key at all, so the
    // selection has to be deleted explicitly.
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    }
    typeKeys(box, text);
}

// Scrolls first, because the rectangle of an item outside the visible part would lie beyond the
// viewport. The point is in viewport coordinates, so clicks must be sent to view->viewport().
QPoint itemCenter(QAbstractItemView* view, const QModelIndex& index) {
    view->scrollTo(index);
    return view->visualRect(index).center();
}

}  // namespace

// Finishes one window before trying the next: the window itself, then its descendant widgets, then
// its actions, so a widget wins over an action of the same name. Only the window's visibility has
// been checked; the control found may be hidden. Gives nullptr when no window has the name.
QObject* findControl(const QString& name) {
    for (QWidget* window : searchOrder()) {
        if (window->objectName() == name) {
            return window;
        }
        if (auto* widget = window->findChild<QWidget*>(name)) {
            return widget;
        }
        if (auto* action = window->findChild<QAction*>(name)) {
            return action;
        }
    }
    return nullptr;
}

// The first cast that fits answers, so a top-level window of one of the earlier types gives its
// content and not its window title. Texts come as they were set, including any "&" that marks a
// shortcut letter.
QString controlText(QObject* control) {
    if (std::optional<QString> data = graphDataText(control)) return *data;
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* text = qobject_cast<QTextEdit*>(control)) return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->text();
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) return tabs->tabText(tabs->currentIndex());
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    // The bare value: a bar standing at 40 gives "40", without a percent sign.
    if (auto* progress = qobject_cast<QProgressBar*>(control)) return QString::number(progress->value());
    if (auto* action = qobject_cast<QAction*>(control)) return action->text();
    if (auto* chart = qobject_cast<chartstate::DIAG*>(control)) return chart->model().TitleString(0);
    if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow()) {
        return widget->windowTitle();
    }
    // A missing property yields an empty string, not an error.
    return control->property("text").toString();
}

QStringList controlItems(QObject* control) {
    if (std::optional<QStringList> legend = graphLegend(control)) return *legend;
    if (auto* chart = qobject_cast<chartstate::DIAG*>(control)) {
        // The legend is one string with carriage returns between entries: "a\rb" gives two items,
        // and an empty legend gives one empty item.
        return chart->model().SLegendStrings().split(u'\r');
    }
    // Walks the whole model, so children of collapsed branches are listed as well.
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) return modelItems(view->model());
    if (auto* combo = qobject_cast<QComboBox*>(control)) return modelItems(combo->model());
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i) {
            titles.append(tabs->tabText(i));
        }
        return titles;
    }
    return {};
}

QStringList selectedItems(QObject* control) {
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        QModelIndexList rows = view->selectionModel()->selectedRows();
        // The selection model's order can depend on how the rows were selected. Sorting makes a
        // list read top to bottom: rows 3 and then 1 come out as 1, 3. In a tree, the row number
        // within the parent is compared first.
        std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const QModelIndex& index : rows) {
            texts.append(itemText(index));
        }
        return texts;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) return {combo->currentText()};
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) return {tabs->tabText(tabs->currentIndex())};
    return {};
}

// QAction is no QWidget and needs its own test. Any other control must be a widget, since the cast
// below is used unchecked; controlVisible has the same precondition.
bool controlEnabled(QObject* control) {
    if (auto* action = qobject_cast<QAction*>(control)) return action->isEnabled();
    return qobject_cast<QWidget*>(control)->isEnabled();
}

bool controlVisible(QObject* control) {
    if (auto* action = qobject_cast<QAction*>(control)) return action->isVisible();
    return qobject_cast<QWidget*>(control)->isVisible();
}

bool controlChecked(QObject* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked();
    if (auto* action = qobject_cast<QAction*>(control)) return action->isChecked();
    // Reaches other checkable widgets, such as a QGroupBox; a control without the property counts
    // as unchecked.
    return control->property("checked").toBool();
}

bool clickControl(QObject* control, QString& error) {
    // A disabled button ignores click() silently, so without this test the step would report
    // success although nothing happened.
    if (!controlEnabled(control) || !controlVisible(control)) {
        return fail(error, QStringLiteral("%1 is disabled or hidden").arg(control->objectName()));
    }
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->trigger();
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(control);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Directly connected slots run inside this call. If one opens a dialog with exec(), the
        // call returns only after that dialog closes.
        button->click();
        return true;
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

bool clickItem(QObject* control, const QString& item, QString& error) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view) {
        return fail(error, QStringLiteral("%1 is not a list").arg(control->objectName()));
    }
    const QModelIndex index = findItem(view, item);
    if (!index.isValid()) {
        return fail(error, QStringLiteral("no item \"%1\" in %2").arg(item, control->objectName()));
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, itemCenter(view, index));
    return true;
}

bool doubleClickItem(QObject* control, const QString& item, QString& error) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    auto* widget = qobject_cast<QWidget*>(control);
    // Only a null item means "the control itself". An empty but non-null text is still an item
    // name and fails below on a control that is no list.
    if (!view && item.isNull() && widget) {
        if (!controlEnabled(control) || !controlVisible(control)) {
            return fail(error, QStringLiteral("%1 is disabled or hidden").arg(control->objectName()));
        }
        QTest::mouseDClick(widget, Qt::LeftButton, {}, widget->rect().center());
        return true;
    }
    if (!view) {
        return fail(error, QStringLiteral("%1 is not a list").arg(control->objectName()));
    }
    const QModelIndex index = findItem(view, item);
    if (!index.isValid()) {
        return fail(error, QStringLiteral("no item \"%1\" in %2").arg(item, control->objectName()));
    }
    const QPoint at = itemCenter(view, index);
    // The plain click comes first so that the item can become current before the double click
    // arrives, as with a user's first press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool selectItems(QObject* control, const QStringList& items, QString& error) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only the first entry counts for a combo box; an empty list is looked up as a null text.
        const int index = combo->findText(items.value(0), Qt::MatchExactly);
        if (index < 0) {
            return fail(error, QStringLiteral("no item \"%1\" in %2").arg(items.value(0), combo->objectName()));
        }
        combo->setCurrentIndex(index);
        return true;
    }
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view) {
        return fail(error, QStringLiteral("%1 is not a list").arg(control->objectName()));
    }
    // In a view where plain clicks toggle, an item still selected from before would be switched
    // off by the first click. With an empty list, clearing is all that happens.
    view->clearSelection();
    for (int i = 0; i < items.size(); ++i) {
        const QModelIndex index = findItem(view, items[i]);
        if (!index.isValid()) {
            return fail(error, QStringLiteral("no item \"%1\" in %2").arg(items[i], view->objectName()));
        }
        // For A, C, D the plain click takes A and the Ctrl clicks add C and D in an
        // extended-selection view. Ctrl toggles there, so naming A twice leaves it unselected.
        const Qt::KeyboardModifiers modifiers = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, itemCenter(view, index));
    }
    return true;
}

bool typeInto(QObject* control, const QString& text, QString& error) {
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || !widget->isEnabled()) {
        return fail(error, QStringLiteral("%1 cannot take text").arg(control->objectName()));
    }
    widget->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->selectAll();
        typeKeys(line, text);
        // Neither Return nor a loss of focus has occurred, so the signal is raised by hand for
        // slots that wait for the end of editing.
        emit line->editingFinished();
        return true;
    }
    auto* edit = qobject_cast<QTextEdit*>(widget);
    auto* plain = qobject_cast<QPlainTextEdit*>(widget);
    if (edit || plain) {
        if (edit ? edit->isReadOnly() : plain->isReadOnly()) {
            return fail(error, QStringLiteral("%1 is read-only").arg(control->objectName()));
        }
        typeOver(widget, text);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->selectAll();
        typeKeys(spin, text);
        emit spin->editingFinished();
        return true;
    }
    return fail(error, QStringLiteral("%1 is not a text box").arg(control->objectName()));
}

bool switchTab(QObject* control, const QString& title, QString& error) {
    auto* tabs = qobject_cast<QTabWidget*>(control);
    if (!tabs) {
        return fail(error, QStringLiteral("%1 is not a tab set").arg(control->objectName()));
    }
    for (int i = 0; i < tabs->count(); ++i) {
        // The title must equal the tab's text exactly, including any "&"; the first of equal
        // titles is taken.
        if (tabs->tabText(i) == title) {
            QTabBar* bar = tabs->tabBar();
            // The pointer comes onto the tab from beside its centre, so that
            // the tab set sees it move even when the last move ended there.
            const QPoint centre = bar->tabRect(i).center();
            QTest::mouseMove(bar, centre + QPoint(1, 0));
            QTest::mouseMove(bar, centre);
            QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
            return true;
        }
    }
    return fail(error, QStringLiteral("no tab \"%1\" in %2").arg(title, tabs->objectName()));
}

bool editItemLabel(QObject* control, const QString& item, const QString& newLabel, QString& error) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view) {
        return fail(error, QStringLiteral("%1 is not a list").arg(control->objectName()));
    }
    const QModelIndex index = findItem(view, item);
    if (!index.isValid()) {
        return fail(error, QStringLiteral("no item \"%1\" in %2").arg(item, view->objectName()));
    }
    // F2 edits the current item, so the index must be made current before the key is sent.
    view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The view creates its editor as a child of the viewport. Hidden line edits are passed over,
    // since a closed editor can linger until the event loop deletes it.
    for (QLineEdit* child : view->viewport()->findChildren<QLineEdit*>()) {
        editor = child->isVisible() ? child : editor;
    }
    if (!editor) {
        return fail(error, QStringLiteral("the label of \"%1\" cannot be edited").arg(item));
    }
    editor->selectAll();
    typeKeys(editor, newLabel);
    // Return makes the delegate commit the text; without it the editor would stay open and the
    // model keep the old label.
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

}  // namespace kestrane::driver
