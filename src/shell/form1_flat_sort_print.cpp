// The flat sort's print page, asked for by the flat-sort toolbar.
#include "shell/form1.h"

#include "analyses/analyses_pane.h"
#include "chartstate/graph/graph.h"
#include "reports/flat_sort_page.h"
#include "reports/form8.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QLabel>

namespace kestrane::shell {

// Shows a print preview of the flat sort currently selected in the analyses pane. The criterion
// number in variables_ is checked, then picks the title, the item count and the graph that
// maj_vsprinter() lays out on the preview's page. The page must be filled before the dialog is
// run, because execModal comes last.
void Form1::imprime_tri_plat() {
    const int index = variables_.critere_courant;
    // Criteria count from 1 and the same number indexes the tables directly, so 0 or a number
    // above kCriterionCount must stop here.
    if (index < 1 || index > analyses::kCriterionCount) {
        widgets::MsgBox(this, QStringLiteral("Attention"),
                        QStringLiteral("Cliquez d'abord dans la liste sur le tri à plat à imprimer."),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    reports::Form8 preview(variables_.rep_travail, QStringLiteral("TriAPlat"), reports::Form8::defaultPaper(), this);
    {
        // The inner block ends the hourglass before the preview opens; otherwise it would stay on
        // during the whole dialog.
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        maj_vsprinter(preview, index, analysesPane_->supplementaryTitle(),
                      analysesPane_->tables().titres_graphe[static_cast<std::size_t>(index)], *analysesPane_->Graph1());
    }
    execModal(preview);
}

void Form1::maj_vsprinter(reports::Form8& preview, int index, const QString& supl_titre, const QString& titre,
                          const graph::Graph& graph) {
    const reports::FlatSortPage page{
        StatusBar1Panel1->text(), titre, supl_titre, analysesPane_->tables().nb_items[static_cast<std::size_t>(index)],
        [&graph](QSize size, qreal pixelRatio) { return graph.renderImage(size, pixelRatio); }};
    // The namespace is required: the bare name would find this member instead of the function in
    // reports.
    reports::maj_vsprinter(preview.VSPrinter1(), page, clock_.now());
    preview.showPage(1);
}

}  // namespace kestrane::shell
