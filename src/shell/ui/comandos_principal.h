#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class Report;
class cClaseDatosDAO;
class frmPrincipal;

// The auxiliary databases the dispatch opens before a command runs (SIGPAC for the applicant window and the global
// checks, the previous-campaign and sugar-beet databases for the applicant window). Each is empty when its path is
// not configured or the user chose to go on without it; they are released when the command ends.
struct BasesAbiertas {
    std::unique_ptr<cClaseDatosDAO> sigpac;
    std::unique_ptr<cClaseDatosDAO> anteriores;
    std::unique_ptr<cClaseDatosDAO> remolacha;
};

// The commands of the main window by tool identifier. An entry without a function is a command whose window is
// not part of this version: the user is told so and nothing changes. Wiring a window in is one line of this table.
using ComandoPrincipal = std::function<void(frmPrincipal&, BasesAbiertas&)>;
QHash<QString, ComandoPrincipal>& comandosPrincipal();

// The reports the main window shows, by report name ("rptPendientes", ...). A report is made for its kind ("1", "2",
// "3" for rptPendientes, empty for the others). An entry without a function is a report not in this version.
using InformePrincipal = std::function<std::unique_ptr<Report>(frmPrincipal&, const QString& tipo)>;
QHash<QString, InformePrincipal>& informesPrincipal();
