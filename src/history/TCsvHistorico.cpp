/*
 * Builds the history's CSV as one text, a line per entry in the order given, and encodes it to
 * UTF-8 at the end.
 */
#include "TCsvHistorico.h"

#include "core/CampoCsv.h"

namespace {
// Takes a copy because replace edits in place: "1234.5" comes out as "1234,5" and the entry keeps
// its point.
QString numero(QString exato)
{
    return exato.replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QByteArray TCsvHistorico::Conteudo(const std::vector<TEntradaHistorico>& entradas)
{
    QString texto = QStringLiteral("hora;setor;atrasado;hoje;a_seguir;total\n");
    for (const TEntradaHistorico& e : entradas) {
        const TSetorHistorico& s = e.Setor;
        // Local time with its offset: the file says when, whatever the reader's zone.
        const QDateTime local = e.Hora.toLocalTime();
        // ISODate prints an offset only for a time that carries one, so 14:00:00 gets its -03:00
        // here.
        texto += QStringList { local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate), CampoCsv(s.Codigo),
            numero(s.Atrasado), numero(s.Hoje), numero(s.ASeguir), numero(s.Total) }
                     .join(QLatin1Char(';'))
            + QLatin1Char('\n');
    }
    return texto.toUtf8();
}
