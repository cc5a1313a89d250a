// The selected campaign, the campaign and operation lists, and the actions
// of the campaign toolbar and of the operation detail.
#include "shell/form1.h"

#include "campaigns/campaign_commands.h"
#include "campaigns/campaign_label.h"
#include "campaigns/campaign_lists.h"
#include "campaigns/campaign_pane.h"
#include "campaigns/campaign_records.h"
#include "campaigns/campaign_views.h"
#include "campaigns/form4.h"
#include "campaigns/operations_panel.h"
#include "platform/common_helpers.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "store/recordset.h"
#include "widgets/bound_label.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrane::shell {

namespace {

const QString kNoCampaign = QStringLiteral("Vous devez avoir au moins une campagne pour réaliser cette opération !");

}  // namespace

void Form1::connectCampaignViews() {
    connect(campaignPane_, &campaigns::CampaignPane::campaignClicked, this, &Form1::campaignClicked);
    connect(campaignPane_, &campaigns::CampaignPane::labelEditFinished, this, &Form1::campaignLabelEdited);
    connect(campaignPane_, &campaigns::CampaignPane::toolbarButtonClicked, this, &Form1::toolbarButton);
    connect(operationsPanel_, &campaigns::OperationsPanel::operationClicked, this, &Form1::operationClicked);
    connect(operationsPanel_, &campaigns::OperationsPanel::deleteClicked, this, &Form1::supprime_operation);
    // Each pair is the object name of a QLabel in the operations panel and the VIEW_OPER field it
    // shows. findChild looks the name up, so renaming a label there means changing it here too.
    const std::pair<const char*, const char*> detail[] = {
        {"Label22", "NO_OPER"}, {"Label24", "DATE"}, {"Label26", "LIBELLE"}, {"Label28", "NB_ELEVE"}};
    for (const auto& [label, field] : detail) {
        boundLabels_.push_back(
            std::make_unique<widgets::BoundLabel>(operationsPanel_->findChild<QLabel*>(label), field));
        // The source gets a plain pointer while boundLabels_ keeps ownership. Growth of the vector
        // moves the unique_ptrs, not the labels, so the pointer stays valid until the destructor
        // unbinds it.
        sources_.get(store::SourceId::VIEW_OPER).bind(boundLabels_.back().get());
    }
}

// Changes the three hidden fields, the status bar and the results pane together, so that they tell
// of the same campaign. An empty label is what counts as no selection.
void Form1::setSelection(const QString& number, const QString& date, const QString& label) {
    Text1[0]->setText(number);
    Text1[1]->setText(date);
    Text1[2]->setText(label);
    if (label.isEmpty()) {
        StatusBar1Panel1->setText(QStringLiteral("Pas de campagne sélectionnée"));
        StatusBar1Panel1->setToolTip(QString());
    } else {
        StatusBar1Panel1->setText(label);
        StatusBar1Panel1->setToolTip(QStringLiteral("N° %1,  du %2").arg(number, date));
    }
    // Called last: selectedCampaign(), which the window offers as ResultsHost, returns Text1[0],
    // so the fields must already hold the new campaign.
    resultsPane_->followSelectedCampaign();
}

// Despite its name, no_camp is a label: it is compared with LIBELLE. An empty one, or a database
// that is not open, clears the selection.
void Form1::maj_resu(const QString& no_camp) {
    store::Recordset* campaigns = sources_.get(store::SourceId::CAMPAGNE).recordset();
    if (!sources_.bdd_ouverte() || no_camp.isEmpty() || !campaigns) {
        setSelection({}, {}, {});
        return;
    }
    // Leaving the current row saves its comments; their failure is told here.
    Result<bool> found = campaigns->findFirst(QStringLiteral("LIBELLE = ?"), {no_camp});
    // Two cases end here: a failed search, which is shown, and a label that no row bears, which is
    // passed over in silence. In both, the previous selection stays.
    if (!found || !*found) {
        return found ? void() : showStoreError(found.status());
    }
    // findFirst has moved the recordset to the campaign found, so these fields are those of its
    // row.
    setSelection(campaigns::fieldText(*campaigns, QStringLiteral("NO_CAMP")),
                 campaigns::fieldText(*campaigns, QStringLiteral("DATE")),
                 campaigns::fieldText(*campaigns, QStringLiteral("LIBELLE")));
    const QString number = platform::sup_blancs(Text1[0]->text());
    // If the filter fails, the user is told but the new selection stands.
    const Status filtered = campaigns::filterCampaignViews(sources_, number);
    if (!filtered) {
        showStoreError(filtered);
    }
}

void Form1::majListView() {
    const Result<campaigns::CampaignRows> rows =
        campaigns::readCampaignRows(sources_.get(store::SourceId::CAMPAGNE).recordset());
    // Without rows the list is left as it was.
    if (!rows) {
        return showStoreError(rows.status());
    }
    // This status does not stop the refill: the rows were read, so they are listed after the
    // message.
    if (!rows->returned) {
        showStoreError(rows->returned);
    }
    campaignPane_->setCampaigns(rows->items);
    if (!rows->currentNumber.isEmpty()) {
        campaignPane_->selectCampaign(rows->currentNumber);
    }
}

bool Form1::campaignTableEmpty() {
    store::Recordset* campaigns = sources_.get(store::SourceId::CAMPAGNE).recordset();
    if (!campaigns) {
        return true;
    }
    const Result<qint64> count = campaigns->recordCount();
    // A missing recordset or a failed count is taken as empty, so that commands needing a campaign
    // are refused rather than run on a table that cannot be read.
    return !count || *count == 0;
}

// The status panel tells three cases apart: blank when there is no campaign, 0 pupils when the
// campaign has no operation, and otherwise the total of the operations read. Call it after
// maj_resu, which sets the filter of the views.
void Form1::MajListOper() {
    operationsPanel_->clearOperations();
    if (campaignTableEmpty()) {
        StatusBar1Panel2->clear();
        return;
    }
    // Written before the rows are read, so that it remains when the list turns out empty.
    StatusBar1Panel2->setText(QStringLiteral("Nombre d'élèves : 0"));
    const campaigns::OperationRows rows =
        campaigns::readOperationRows(sources_.get(store::SourceId::VIEW_OPER).recordset());
    if (rows.items.isEmpty()) {
        return;
    }
    operationsPanel_->setOperations(rows.items);
    StatusBar1Panel2->setText(QStringLiteral("Nombre d'élèves : ") + platform::displayText(rows.pupils));
    if (!rows.returned) {
        // The list and the total stay on show; what is skipped is the selection of the first
        // operation.
        return showStoreError(rows.returned);
    }
    operationsPanel_->selectOperation(rows.items.first().number);
}

// maj_resu comes before MajListOper because the operations read depend on the campaign it filters
// by. The campaign list itself is not refilled, as a click does not change its rows.
void Form1::campaignClicked(const QString& label) {
    widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    resultsPane_->showFirstPage();
    maj_resu(label);
    MajListOper();
    variables_.campagne_modifiee = true;
}

void Form1::campaignLabelEdited(int row, const QString& newText) {
    bool numbered = false;
    // The row's number identifies the campaign, since the label is what is being changed. A blank
    // or non-numeric text leaves numbered false and the edit is not carried out.
    const qint64 number = platform::sup_blancs(campaignPane_->numberOfRow(row)).toLongLong(&numbered);
    const std::shared_ptr<store::Database> database = commandDatabase();
    // No message is needed for a null database: commandDatabase has already shown one.
    if (!database || !numbered || platform::sup_blancs(Text1[2]->text()).isEmpty()) {
        return;
    }
    MainWindowUserPort user(this, *importPane_->report());
    const campaigns::RenameOutcome renamed = campaigns::renameCampaign(*database, sources_, user, number, newText);
    switch (renamed.end) {
    case campaigns::RenameEnd::Refused:
        widgets::MsgBox(this, QStringLiteral("Attention"), renamed.refusal, widgets::MsgIcon::Exclamation);
        return;
    case campaigns::RenameEnd::Failed:
        return;
    case campaigns::RenameEnd::Renamed:
        campaignPane_->setLabelOfRow(row, newText);
        // Searches by the new label, so it must follow the rename; the hidden fields, status bar
        // and results pane then take up the new text.
        maj_resu(newText);
        return;
    }
}

void Form1::operationClicked(const QString& number) {
    store::Recordset* operations = sources_.get(store::SourceId::VIEW_OPER).recordset();
    if (!operations) {
        return;
    }
    // Moves the current row of VIEW_OPER, the source the detail labels are bound to. A number that
    // is not found gives no message; a failed search does.
    if (Result<bool> found = operations->findFirst(QStringLiteral("NO_OPER = ?"), {platform::sup_blancs(number)});
        !found) {
        showStoreError(found.status());
    }
}

void Form1::toolbarButton(int index) {
    // The creation, deletion and two export buttons need the open database and stop here after
    // commandDatabase's message. Button 7, the program update, works without it.
    if ((index == 1 || index == 2 || index == 4 || index == 5) && !commandDatabase()) {
        return;
    }
    if (index == 1) {
        nouvelle_campagne();
    } else if (index == 2) {
        // The check for a campaign is left to supprime_campagne, while for buttons 4 and 5 it is
        // made here. When noCampaignRow returns true it has shown its message, and the remaining
        // branches do not match.
        supprime_campagne();
    } else if (index == 4 && !noCampaignRow()) {
        exporte_campagne_disquette();
    } else if (index == 5 && !noCampaignRow()) {
        exporte_campagne_internet();
    } else if (index == 7) {
        mise_a_jour_programme();
    }
}

bool Form1::noCampaignRow() {
    const bool none = campaignTableEmpty();
    if (none) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"), kNoCampaign, widgets::MsgIcon::Exclamation);
    }
    return none;
}

void Form1::nouvelle_campagne() {
    store::DataSource& source = sources_.get(store::SourceId::CAMPAGNE);
    if (Status refreshed = source.refresh(sources_.engine()); !refreshed) {
        return showStoreError(refreshed);
    }
    campaigns::Form4::Actions actions;
    // The callbacks capture locals by reference, which holds because execModal does not return
    // before the dialog has ended.
    actions.labelTaken = [&](const QString& label) -> Result<bool> {
        const Result<std::shared_ptr<store::Database>> database = source.database();
        if (!database) {
            return database.status();
        }
        return campaigns::labelTaken(**database, label);
    };
    actions.create = [&](const QString& label) {
        // The number is drawn when the campaign is created, not when the dialog opens. If that
        // fails, its status becomes the result and addCampaign is not called.
        Result<qint64> number = campaigns::nextCampaignNumber(source, sources_.get(store::SourceId::RQU_LIBRE));
        const Status added = number ? campaigns::addCampaign(source, *number, clock_.today(), label) : number.status();
        // An empty text means success to the dialog; anything else is the error message.
        return added ? QString() : added.message();
    };
    campaigns::Form4 dialog(actions, this);
    execModal(dialog);
    // Also runs after a cancelled dialog, as its result is not read: the source was refreshed
    // above, so the selection and both lists are rebuilt from its current row.
    maj_resu(campaigns::currentCampaignLabel(source.recordset()));
    majListView();
    MajListOper();
    variables_.campagne_modifiee = true;
}

void Form1::supprime_campagne() {
    if (noCampaignRow()) {
        return;
    }
    if (widgets::MsgBox(this, QStringLiteral("Importation"),
                        QStringLiteral("Voulez vous supprimer la campagne :\n") + Text1[2]->text(),
                        widgets::MsgIcon::Question, widgets::MsgButtons::YesNo,
                        widgets::MsgAnswer::No) != widgets::MsgAnswer::Yes) {
        return;
    }
    // Fetched after the answer, so that the database is not held while the question is open.
    const std::shared_ptr<store::Database> database = commandDatabase();
    if (!database) {
        return;
    }
    MainWindowUserPort user(this, *importPane_->report());
    // Deletes by the number in the hidden field, whose label the question showed. The label
    // returned becomes the selection through maj_resu; an empty one clears it.
    const QString remaining = campaigns::supprime_campagne(*database, sources_, user, Text1[0]->text());
    majListView();
    maj_resu(remaining);
    MajListOper();
    variables_.campagne_modifiee = true;
}

void Form1::supprime_operation() {
    if (operationsPanel_->operationCount() == 0) {
        return;
    }
    const std::shared_ptr<store::Database> database = commandDatabase();
    if (!database) {
        return;
    }
    // A copy of the operation on show, so the number deleted is the one named in the question.
    const campaigns::OperationItem operation = operationsPanel_->detail();
    if (widgets::MsgBox(this, QStringLiteral("Suppression d'une importation"),
                        QStringLiteral("Voulez vous supprimer l'opération N° ") + operation.number + u'\n' +
                            platform::sup_blancs(operation.label),
                        widgets::MsgIcon::Question, widgets::MsgButtons::YesNo,
                        widgets::MsgAnswer::No) != widgets::MsgAnswer::Yes) {
        return;
    }
    MainWindowUserPort user(this, *importPane_->report());
    campaigns::supprime_operation(*database, sources_, user, platform::sup_blancs(operation.number));
    // The campaign stays the same, so the operations alone are read again; the first of those left
    // is then selected.
    MajListOper();
    variables_.campagne_modifiee = true;
}

// Tells the user itself when there is no database, so callers simply return on null.
std::shared_ptr<store::Database> Form1::commandDatabase() {
    Result<std::shared_ptr<store::Database>> database = sources_.get(store::SourceId::CAMPAGNE).database();
    if (!database) {
        showStoreError(database.status());
        return nullptr;
    }
    return *database;
}

void Form1::showStoreError(const Status& status) {
    widgets::MsgBox(this, QStringLiteral("ATTENTION"), status.message(), widgets::MsgIcon::Critical);
}

}  // namespace kestrane::shell
