/*
 * Works out from the version text the engine's major number and which type binds to ask it for.
 */
#include "TServidorFb.h"

int TServidorFb::principal() const
{
    return versao.section(u'.', 0, 0).toInt();
}

QString TServidorFb::descricao() const
{
    const QString nome
        = versao.isEmpty() ? QStringLiteral("Firebird (version unknown)") : QStringLiteral("Firebird ") + versao;
    if (conversoes.isEmpty())
        return nome + QStringLiteral(", no type binds");
    return nome + QStringLiteral(", type binds: ") + conversoes.join(QStringLiteral(", "));
}

QStringList TServidorFb::ConversoesPara(int servidor, int cliente)
{
    // An empty version counts as 0 through principal(), so an unknown engine is sent no bind.
    if (servidor < 4)
        return {};
    QStringList conversoes { QStringLiteral("TIME ZONE TO LEGACY"), QStringLiteral("DECFLOAT TO LEGACY") };
    if (cliente < 4)
        conversoes << QStringLiteral("INT128 TO LEGACY");
    return conversoes;
}
