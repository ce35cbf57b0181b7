#include "shell/db/lecturas_exteriores.h"

#include <QFileInfo>
#include <memory>

#include "shell/db/sqlite.h"
#include "shell/text/interaction.h"

namespace Funciones {

namespace {

ProgressWindow*& ventanaLecturas()
{
    static ProgressWindow* ventana = nullptr;
    return ventana;
}

// One read shows the window at a time (another file's read may start while the window answers the user).
bool& ventanaEnUso()
{
    static bool enUso = false;
    return enUso;
}

// Checks of a statement (one each ten thousand steps of work, some thousands a second) before it shows the window:
// an ordinary read of these files never gets there.
constexpr int kChequeosSinVentana = 1000;

class VigilanciaLectura {
public:
    explicit VigilanciaLectura(QString etiqueta) : etiqueta_(std::move(etiqueta)) {}

    bool cancelada()
    {
        if (!progreso_) {
            if (++chequeos_ < kChequeosSinVentana) return false;
            ProgressWindow* v = ventanaLecturas();
            if (!v || ventanaEnUso()) return false;
            ventanaEnUso() = true;
            ventana_ = v;
            progreso_ = &v->Muestra(QString(), etiqueta_, true);
            progreso_->setRange(0, 0);
        }
        progreso_->setValue(0);  // lets the window answer its Cancel
        return progreso_->cancelled();
    }

    void terminada()
    {
        chequeos_ = 0;
        if (!progreso_) return;
        progreso_ = nullptr;
        ventana_->Oculta();
        ventana_ = nullptr;
        ventanaEnUso() = false;
    }

private:
    QString etiqueta_;
    int chequeos_ = 0;
    ProgressWindow* ventana_ = nullptr;
    ProgressSink* progreso_ = nullptr;
};

}  // namespace

void EstableceVentanaLecturas(ProgressWindow* ventana) { ventanaLecturas() = ventana; }

ProgressWindow* VentanaLecturas() { return ventanaLecturas(); }

void VigilaLecturas(SqliteDatabase& db)
{
    auto v = std::make_shared<VigilanciaLectura>(QStringLiteral("Leyendo ") + QFileInfo(db.path()).fileName());
    db.setCancelCheck([v] { return v->cancelada(); }, [v] { v->terminada(); });
}

}  // namespace Funciones
