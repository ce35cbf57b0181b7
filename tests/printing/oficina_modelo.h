#pragma once

#include <QList>
#include <QString>
#include <iterator>

#include "applications/comprobacion_previa.h"
#include "printing/cierre_impresion.h"
#include "printing/paginas_fixture.h"
#include "printing/preparacion_impresion.h"
#include "remittance/remesar.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/settings.h"
#include "support/bench_support.h"

// The model application of an office that the benchmarks grow (Bench::CopiaSolicitud): 8 parcels on 24 enclosure
// lines of several crops, made as the program makes it (captured, declared, checked, prepared and closed once).
namespace OficinaModelo {

inline constexpr int kParcelasModelo = 8;
inline constexpr int kLineasModelo = 3;

inline const QString kNombreModelo = QStringLiteral("PÉREZ GIL ANA");

// Crop, aid lines and the enclosures' land use of the model's parcels, in turn.
struct CultivoModelo {
    const char* producto;
    const char* lineas;
    const char* uso;
};
inline constexpr CultivoModelo kCultivosModelo[] = {{"101", "R", "OV"}, {"023", "A", "TA"}, {"101", "U", "OV"}};

// The model application of the person applicant, taken by the program's own saves through its gateway, preparation
// and final print.
class Modelo : public PaginasFixture {
public:
    void TestBody() override {}
    const QString cif = OficinaImpresion::kPersona;
    int sol = 0;
    SqliteDatabase& conexion() { return datos.Conexion(); }
    TestDb& base() { return o.t; }

    void construye()
    {
        Funciones::PuestoCaptura puesto;
        puesto.codigo = kEntidad;
        puesto.nombre = QStringLiteral("OFICINA DEL LLANO");
        Bench::comprueba(Funciones::GuardaPuestoCaptura(datos, puesto));
        sol = nueva(cif, {"FDECPUNICO"});
        if (sol <= 0) Bench::falla(QStringLiteral("application: ") + QString::fromStdString(textos()));
        for (int p = 0; p < kParcelasModelo; ++p) {
            const CultivoModelo& c = kCultivosModelo[p % std::size(kCultivosModelo)];
            // Each parcel leaves part of its last enclosure.
            QList<Linea> lineas;
            for (int r = 1; r <= kLineasModelo; ++r) {
                recinto(cif, 700 + p, r, 1.5, QLatin1String(c.uso));
                lineas << Linea{700 + p, r, r < kLineasModelo ? 1.5 : 0.5, 1.5};
            }
            Parcela cultivo;
            cultivo.producto = QLatin1String(c.producto);
            cultivo.lineas = QLatin1String(c.lineas);
            if (!parcela(cif, sol, cultivo, lineas))
                Bench::falla(QStringLiteral("parcel %1: ").arg(p) + QString::fromStdString(textos()));
        }
        NullProgress progreso;
        const Solicitudes::ResultadoPrevio previo =
            Solicitudes::ComprobacionesPrevias(datos, prompter, progreso, {cif, sol, false, nullptr});
        if (previo.error || !previo.seguir)
            Bench::falla(QStringLiteral("gateway: ") + QString::fromStdString(textos()));
        Impresion::Preparacion p;
        p.cifNif = cif;
        p.solicitud = sol;
        Impresion::EntornoPreparacion entorno;
        entorno.documentos.codigoEntidad = kEntidad;
        entorno.documentos.provinciasRegion = Settings::provinciasRegion();
        Bench::comprueba(Impresion::AbrePreparacion(datos, prompter, entorno, p).error);
        for (Impresion::FilaDocumento& d : p.documentos) d.marcado = true;
        // The plans of the enclosures left in part are delivered later.
        prompter.answers.push_back(Answer::No);
        if (!Impresion::GuardaPreparacion(datos, prompter, p, {}))
            Bench::falla(QStringLiteral("preparation: ") + QString::fromStdString(textos()));
        // Closed once, so that the copies carry a closed application's rows (its history among them).
        NullProgress barra;
        Remesar::BarraProgreso avance{barra, 0, 100};
        long dc = 0;
        if (Impresion::CierraSolicitudDefinitiva(datos, prompter, avance, cif, sol, kNombreModelo, false, o.t.folder(),
                                                 dc) != Impresion::ResultadoCierre::Cerrada)
            Bench::falla(QStringLiteral("closing: ") + QString::fromStdString(textos()));
    }
};

}  // namespace OficinaModelo
