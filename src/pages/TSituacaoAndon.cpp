/*
 * Answers questions about a finished andon state: which entry belongs to a sector, how many
 * sectors are over, and the Portuguese words for the bands. No pairs are compared with limits
 * here; the flags stored in each entry decide.
 */
#include "TSituacaoAndon.h"

#include <QLocale>
#include <algorithm>

// The pointer aims into Setores, so it holds only while that vector is neither changed nor
// destroyed; null when no entry has the code.
const TAndonSetor* TSituacaoAndon::de(const QString& codigo) const
{
    for (const TAndonSetor& s : Setores)
        if (s.Codigo == codigo)
            return &s;
    return nullptr;
}

int TSituacaoAndon::excedidos() const
{
    return int(std::count_if(Setores.begin(), Setores.end(), [](const TAndonSetor& s) { return s.Excedido; }));
}

int TSituacaoAndon::pendentes() const
{
    return int(std::count_if(
        Setores.begin(), Setores.end(), [](const TAndonSetor& s) { return s.Excedido && !s.Reconhecido; }));
}

QString TSituacaoAndon::TextoFaixa(const TAndonSetor& setor)
{
    if (!setor.Excedido)
        return {};
    // The number follows the program's default locale: 1500 reads "1.500" under Brazilian
    // Portuguese.
    const QString texto = QStringLiteral("ACIMA DO LIMITE (%1)").arg(QLocale().toString(setor.Limite));
    return setor.Reconhecido ? texto + QStringLiteral(" · VISTO") : texto;
}

QString TSituacaoAndon::TextoFaixaResumo(const TSituacaoAndon& situacao)
{
    const int n = situacao.excedidos();
    if (n == 0)
        return {};
    return n == 1 ? QStringLiteral("1 SETOR ACIMA DO LIMITE") : QStringLiteral("%1 SETORES ACIMA DO LIMITE").arg(n);
}
