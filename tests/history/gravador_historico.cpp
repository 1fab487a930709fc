// Writes refreshes to a history file one a simulated minute, printing each committed one's number, until
// the count given or until it is killed.
//   gravador_historico FILE COUNT [FIRST]
#include "history/TBancoHistorico.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const int quantidade = args[2].toInt();
    const int primeiro = args.size() > 3 ? args[3].toInt() : 0;
    TBancoHistorico banco(args[1], 400);
    const QDateTime inicio(QDate(2026, 1, 5), QTime(6, 0), QTimeZone::utc());
    for (int i = primeiro; i < primeiro + quantidade; ++i) {
        TRegistroHistorico r;
        r.Hora = inicio.addSecs(60LL * i);
        r.DataBase = TDataHora::deData(r.Hora.date());
        for (int s = 1; s <= 12; ++s)
            r.Setores.push_back({ QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QString::number(i),
                QString::number(s), QStringLiteral("0.5"), QString::number(i + s) + QStringLiteral(".5") });
        if (const TResultado<void> g = banco.gravar(r); !g) {
            std::fprintf(stderr, "%s\n", qPrintable(g.falha().texto));
            return 1;
        }
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
