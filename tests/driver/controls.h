#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace kestrane::driver {

// Finds a control by objectName in the program's visible windows, the active
// modal window first. A control may also be a QAction (toolbar buttons).
QObject* findControl(const QString& name);

// What a user reads on a control: a label's, box's or button's text, a combo
// box's current text, a tab set's current tab title, a chart's title, a
// window's title.
QString controlText(QObject* control);

// The items a user sees in a list, tree, combo box or tab set, in order.
QStringList controlItems(QObject* control);

// Selected items of a list or tree, or the current item of a combo box or tab set.
QStringList selectedItems(QObject* control);

bool controlEnabled(QObject* control);
bool controlVisible(QObject* control);
bool controlChecked(QObject* control);

// User actions; each returns false with `error` set when the control cannot
// take the action.
bool clickControl(QObject* control, QString& error);
// One click on an item of a list or tree, nothing cleared before it.
bool clickItem(QObject* control, const QString& item, QString& error);
// A null `item` double-clicks a control that is no list at its centre.
bool doubleClickItem(QObject* control, const QString& item, QString& error);
bool selectItems(QObject* control, const QStringList& items, QString& error);
bool typeInto(QObject* control, const QString& text, QString& error);
bool switchTab(QObject* control, const QString& title, QString& error);
bool editItemLabel(QObject* control, const QString& item, const QString& newLabel, QString& error);

}  // namespace kestrane::driver
