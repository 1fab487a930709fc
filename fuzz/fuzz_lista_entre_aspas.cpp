// Arbitrary text (the bytes as UTF-8) as a list for ListaEntreAspas, the way a sector list from the
// settings file or the sample-order types from the database reach it. What protects the statement:
// the output is nothing but string literals of the server's SQL dialect 3 joined by ", ", so no item
// can close its literal early. What keeps the filter right: the literals hold exactly the items of
// the list, split here by an independent reading of the list rules. No database is opened.

#include "engine/TComandosDistribuicao.h"
#include "engine/TFiltros.h"
#include "core/TErro.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
// The detail is built only when the rule is broken: most inputs pass, and speed is coverage.
template<typename Detalhe = QString (*)()>
void exigir(
    bool condicao, const char* regra, const QString& entrada, Detalhe detalhe = [] { return QString(); })
{
    if (condicao)
        return;
    std::fprintf(stderr, "Regra violada: %s\nentrada: %s\n%s\n", regra, qUtf8Printable(entrada.left(400)),
        qUtf8Printable(QString(detalhe()).left(400)));
    std::abort();
}

// Dialect 3 string literals: '...' where '' stands for one quote and nothing else escapes,
// joined by exactly ", ". Empty text is the empty list; anything left over is a failure.
std::optional<QStringList> lerLiterais(const QString& sql)
{
    QStringList literais;
    if (sql.isEmpty())
        return literais;
    qsizetype i = 0;
    for (;;) {
        if (i >= sql.size() || sql.at(i) != u'\'')
            return std::nullopt;
        ++i;
        QString literal;
        for (;;) {
            if (i >= sql.size())
                return std::nullopt; // never closed
            if (sql.at(i) == u'\'') {
                if (i + 1 < sql.size() && sql.at(i + 1) == u'\'') {
                    literal += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            literal += sql.at(i++);
        }
        literais << literal;
        if (i == sql.size())
            return literais;
        if (QStringView(sql).mid(i, 2) != u", ")
            return std::nullopt;
        i += 2;
    }
}

enum class TipoPeca
{
    Separador,
    Virgula,
    Item
};

struct Peca
{
    TipoPeca tipo;
    QString texto;
};

bool separador(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The list cut into pieces: runs of blanks and control characters, commas, and items (a quoted
// item in double quotes with "" inside for one quote, possibly never closed; or a bare run).
std::vector<Peca> pecas(QStringView lista)
{
    std::vector<Peca> resultado;
    qsizetype i = 0;
    while (i < lista.size()) {
        const QChar c = lista.at(i);
        if (separador(c)) {
            while (i < lista.size() && separador(lista.at(i)))
                ++i;
            resultado.push_back({ TipoPeca::Separador, {} });
        } else if (c == u',') {
            ++i;
            resultado.push_back({ TipoPeca::Virgula, {} });
        } else if (c == u'"') {
            QString texto;
            ++i;
            while (i < lista.size()) {
                if (lista.at(i) != u'"') {
                    texto += lista.at(i++);
                } else if (i + 1 < lista.size() && lista.at(i + 1) == u'"') {
                    texto += u'"';
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            resultado.push_back({ TipoPeca::Item, texto });
        } else {
            const qsizetype inicio = i;
            while (i < lista.size() && lista.at(i) != u',' && !separador(lista.at(i)))
                ++i;
            resultado.push_back({ TipoPeca::Item, lista.mid(inicio, i - inicio).toString() });
        }
    }
    return resultado;
}

// The items that are not empty, in order. (A comma with no item since the start or the previous
// comma stands for an empty item, and a comma that is the very last character adds one more: both
// are left out, as is an empty quoted item.) A NUL ends the list.
QStringList itensEsperados(const QString& lista)
{
    const qsizetype nulo = lista.indexOf(QChar(0));
    QStringList itens;
    for (const Peca& p : pecas(QStringView(lista).left(nulo < 0 ? lista.size() : nulo))) {
        switch (p.tipo) {
        case TipoPeca::Separador:
            break;
        case TipoPeca::Item:
            if (!p.texto.isEmpty())
                itens << p.texto;
            break;
        case TipoPeca::Virgula:
            break;
        }
    }
    return itens;
}

QString mostrar(const QStringList& itens)
{
    return u'[' + itens.join(QStringLiteral("] [")) + u']';
}

void verificarLista(const QString& lista)
{
    const QString sql = TComandosDistribuicao::ListaEntreAspas(lista);
    const std::optional<QStringList> literais = lerLiterais(sql);
    exigir(literais.has_value(), "a saída é só de literais SQL separados por \", \"", lista, [&] { return sql; });
    const QStringList esperados = itensEsperados(lista);
    exigir(*literais == esperados, "os literais trazem os itens da lista", lista, [&] {
        return QStringLiteral("literais %1 (%2), esperados %3 (%4)")
            .arg(mostrar(*literais))
            .arg(literais->size())
            .arg(mostrar(esperados))
            .arg(esperados.size());
    });

    // The same list as the sector filter and as the sample-order types of the statement.
    TFiltros filtros;
    filtros.Setores = lista;
    filtros.ApenasPedidosAmostra = lista.size() % 2 == 0;
    try {
        const QStringList linhas = TComandosDistribuicao::LinhasConsulta(filtros, lista);
        exigir(!sql.isEmpty(), "uma lista sem itens não chega ao comando", lista);
        exigir(linhas.contains(QStringLiteral(" AND S.COD_SE in (") + sql + u')'), "a condição dos setores", lista);
        const QString tipos = (filtros.ApenasPedidosAmostra ? QStringLiteral("AND P.TIPO_PV IN (")
                                                            : QStringLiteral("AND P.TIPO_PV NOT IN ("))
            + sql + u')';
        exigir(linhas.contains(tipos), "a condição dos tipos de amostra", lista);
    } catch (const TErro& erro) {
        exigir(sql.isEmpty(), "só uma lista sem itens é recusada", lista, [&] { return erro.texto(); });
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    verificarLista(QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    return 0;
}
