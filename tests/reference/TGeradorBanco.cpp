/*
 * Turns a seed into the settings and SQL text of a small random database; nothing here connects to
 * one. Each choice is drawn from a single random engine, and earlier choices (schema variant,
 * sectors, products, programs) limit what later rows may refer to. The value lists lean on awkward
 * cases: blanks, quotes, NULLs, trailing spaces and codes that look alike once cut. Rows are
 * written in our schema's names whatever the target, and dates are relative to the server's
 * current day, so the text does not depend on when it is generated.
 */
#include "TGeradorBanco.h"

#include <random>
#include <set>

namespace Referencia {

namespace {

// Draws by remainder from the 64-bit Mersenne Twister, whose sequence the C++ standard fixes for a
// given seed. Each draw advances the one engine, so adding, removing or reordering a draw changes
// what a seed yields from there on.
class TSorteio
{
public:
    explicit TSorteio(quint64 semente)
        : m_motor(semente)
    {
    }
    /// From `de` to `ate`, both included.
    int entre(int de, int ate) { return de + int(m_motor() % quint64(ate - de + 1)); }
    // With 0 it is never true and with 100 it always is; either way one draw is used up.
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    // The list must not be empty: entre(0, -1) would take a remainder by zero.
    template<typename T> const T& um(const std::vector<T>& opcoes)
    {
        return opcoes[size_t(entre(0, int(opcoes.size()) - 1))];
    }
    QString um(const QStringList& opcoes) { return opcoes.at(entre(0, int(opcoes.size()) - 1)); }

private:
    std::mt19937_64 m_motor;
};

const QString nulo = QStringLiteral("NULL");

// Doubles each single quote, so X'Y becomes 'X''Y'.
QString literal(const QString& t)
{
    QString r = t;
    return u'\'' + r.replace(u'\'', QStringLiteral("''")) + u'\'';
}

/// A text literal, or NULL for the null choice.
QString texto(const std::optional<QString>& t)
{
    return t ? literal(*t) : nulo;
}

// The server works the day out when the statement runs; a negative offset is a day in the past.
QString dia(int deslocamento)
{
    return QStringLiteral("DATEADD(%1 DAY TO CURRENT_DATE)").arg(deslocamento);
}

// Leading spaces stay, so " 7" and "7" differ, while "" and "  " share the empty key.
QString chave(QString t)
{
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

/// Distinct as the database compares them (trailing spaces do not count).
QStringList distintos(TSorteio& s, const std::vector<QString>& opcoes, int quantos)
{
    QStringList escolhidos;
    std::set<QString> chaves;
    // The number of tries is bounded, because the list may hold fewer distinct codes than asked
    // for: for 5 codes at most 20 draws are made, and the result may be shorter. The first draw
    // always enters, so asking for at least one never gives an empty list, which the later picks
    // among products and programs rely on. Of "PG1" and "PG1 " the first drawn stays, spaces
    // included.
    for (int tentativa = 0; tentativa < quantos * 4 && escolhidos.size() < quantos; ++tentativa) {
        const QString c = s.um(opcoes);
        if (chaves.insert(chave(c)).second)
            escolhidos << c;
    }
    return escolhidos;
}

/// What the seed's database holds besides the plain codes.
struct TVariante
{
    TEsquemaGerado esquema = TEsquemaGerado::Nosso;
    bool unicode = false;
    /// Codes longer than a page shows.
    bool largo = false;
    /// Quantities with decimals: 3 on a NUMERIC(15,3) column, 4 on a DOUBLE PRECISION one.
    int casas = 0;
    /// Planned exits at a time of day.
    bool horas = false;
};

// Works on its own copy of the list. A longer list also changes which entry the same draw picks.
std::vector<QString> mais(std::vector<QString> base, bool quando, std::initializer_list<QString> extras)
{
    if (quando)
        base.insert(base.end(), extras);
    return base;
}

std::vector<QString> codigosSetor(const TVariante& v)
{
    std::vector<QString> c { "01", "02", "10", "99", "MÃO", "A B", "X'Y", "", "  ", " 7", "Ç", "ab", "\"Q\"", "AÇÃO",
        "É1" };
    // Characters that ISO 8859-1 lacks, hence only where the target takes Unicode.
    c = mais(c, v.unicode, { "😀1", "ｚ9", "Ω" });
    // Alike in the ten characters the header shows.
    c = mais(c, v.largo, { "SETOR-CORTE-01", "SETOR-CORTE-02", "ABCDEFGHIJ", "ABCDEFGHIJK", "COSTURAÇÃO-1",
                             "COSTURAÇÃO-2" });
    // Each emoji takes two UTF-16 units, so ten of them fill twenty QChars: cutting at ten
    // characters and cutting at ten QChars give different texts.
    return mais(c, v.largo && v.unicode, { "😀😀😀😀😀😀😀😀😀😀A", "😀😀😀😀😀😀😀😀😀😀B" });
}

std::vector<std::optional<QString>> nomesSetor(const TVariante& v)
{
    // The empty name and the missing one are separate cases: texto() writes '' for the first and
    // NULL for the second.
    std::vector<std::optional<QString>> n { "CORTE", "COSTURA MÃO", "MONTAGEM", "", std::nullopt, "  PESPONTO  ",
        "O'NEIL", "AÇÃO \"X\"", "<b>B</b>" };
    if (v.largo) {
        // Alike in the fifty characters the header shows.
        n.emplace_back("MONTAGEM E ACABAMENTO DE CALÇADOS FEMININOS DA LINHA A");
        n.emplace_back("MONTAGEM E ACABAMENTO DE CALÇADOS FEMININOS DA LINHA B");
    }
    // The other factory keeps its sector names in ISO 8859-1.
    if (v.unicode && v.esquema == TEsquemaGerado::Nosso)
        n.emplace_back("CORTE 😀");
    return n;
}

std::vector<QString> codigosPrograma(const TVariante& v)
{
    // "PG1" and "PG1 " are one code to the database, " PG1" is another; distintos() keeps the
    // first two from appearing together.
    std::vector<QString> c { "PG1", "PG2", "1001", "", "   ", "P'1", " PG1", "PG1 ", "ZZ9", "a1", "000", "AÇÃO",
        "MÃO1" };
    c = mais(c, v.unicode, { "P😀1", "ｚ1", "😀" });
    // Alike in the six characters the page shows.
    c = mais(c, v.largo, { "ABCDEFGH", "ABCDEFXY", "PROG-2026-A", "PROG-2026-B", "PG1-X" });
    return mais(c, v.largo && v.unicode, { "😀😀😀😀😀😀X", "😀😀😀😀😀😀Y" });
}

std::vector<QString> codigosProduto(const TVariante& v)
{
    std::vector<QString> c { "P1", "P2", "P3", "P'4", "", "  ", "P5 ", "prod 6", "X", "12345678", "PÇ1", "MÃO" };
    c = mais(c, v.unicode, { "😀P", "ｚP" });
    // Alike in their first eight characters.
    return mais(c, v.largo, { "PRODUTO-0001", "PRODUTO-0002", "12345678A", "12345678B" });
}

std::vector<std::optional<QString>> descricoesSolado(const TVariante& v)
{
    // Some entries differ only in case (EVA, eva) and two long ones only in their last digit, so
    // grouping or cutting them wrongly shows.
    std::vector<std::optional<QString>> d { "EVA", "PVC", "TR", "", std::nullopt, "   ", "SOLADO AÇÃO", "O'X", "eva",
        "Ação", "  PU", "SOLADO DE BORRACHA NATURAL COM DESENHO ANTIDERRAPANTE 60",
        "SOLADO DE BORRACHA NATURAL COM DESENHO ANTIDERRAPANTE 70", "\"Z\"" };
    if (v.unicode)
        for (const char* u : { "😀SOLA", "ｚSOLA", "ÄSOLA" })
            d.emplace_back(QString::fromUtf8(u));
    return d;
}

QString quantidade(TSorteio& s, const TVariante& v)
{
    // One draw from 1 to 100 picks the band. Without decimals, 1-65 gives 1 to 60 pairs, 66-78
    // zero, 79-93 a negative number and 94-100 a huge one; with decimals, 1-40 goes to fractions
    // first and leaves 41-65 for whole positives.
    const int tipo = s.entre(1, 100);
    if (v.casas > 0 && tipo <= 40) {
        // Halves and near-halves, which rounding once tells from rounding twice, and any other decimals.
        const QStringList fracoes = v.casas == 3 ? QStringList { "5", "15", "2", "005", "505", "995", "25", "001" }
                                                 : QStringList { "5", "15", "2", "005", "505", "0005", "25", "9995" };
        // Padding with zeros on the left keeps the value: with 3 places a drawn 7 becomes "007",
        // that is .007 and not .7.
        QString fracao = s.chance(60) ? s.um(fracoes)
                                      : QString::number(s.entre(1, v.casas == 3 ? 999 : 9999))
                                            .rightJustified(v.casas, u'0');
        return (s.chance(15) ? QStringLiteral("-") : QString()) + QString::number(s.entre(0, 60)) + u'.' + fracao;
    }
    if (tipo <= 65)
        return QString::number(s.entre(1, 60));
    if (tipo <= 78)
        return QStringLiteral("0");
    if (tipo <= 93)
        return QString::number(-s.entre(1, 30));
    // A floating column keeps a fraction next to a huge number only to about 1e-6 of a pair.
    if (v.casas == 4)
        return s.chance(50) ? QStringLiteral("1234567") : QStringLiteral("1234567.5");
    // One 2000000000 fits a signed 32-bit integer, whose limit is 2147483647, but two of them
    // added do not.
    return s.chance(50) ? QStringLiteral("2000000000") : QStringLiteral("1234567");
}

// The cast gives midnight of the day and the minutes are added to it, so 1439 is 23:59. The first
// arg() fills %1, the day, although %2 stands first in the text.
QString diaComHora(int deslocamento, int minutos)
{
    return QStringLiteral("DATEADD(%2 MINUTE TO CAST(DATEADD(%1 DAY TO CURRENT_DATE) AS TIMESTAMP))")
        .arg(deslocamento)
        .arg(minutos);
}

} // namespace

// These run before any row is inserted, as the DROPs would take the rows along. The rows' INSERTs
// name no columns, so a table made again must keep its column order, and the new widths must hold
// the longest codes in the lists above.
QStringList AjustesCodigosLargos()
{
    // Firebird widens no column of a primary key: those tables are made again, empty as they are.
    return {
        "DROP TABLE SETOR",
        "CREATE TABLE SETOR (COD_SE CHAR(16) NOT NULL PRIMARY KEY, NOME_SE VARCHAR(80))",
        "DROP TABLE PRODUCAO_SETOR_PREV",
        "CREATE TABLE PRODUCAO_SETOR_PREV (PROG_PS VARCHAR(12) NOT NULL, SETOR_PS CHAR(16) NOT NULL, DTSAIDA_PS DATE, "
        "CONSTRAINT PK_PRODUCAO_SETOR_PREV PRIMARY KEY (PROG_PS, SETOR_PS))",
        "CREATE INDEX IX_PSPREV_DTSAIDA ON PRODUCAO_SETOR_PREV (DTSAIDA_PS)",
        "DROP TABLE PRODUTO_SETOR",
        "CREATE TABLE PRODUTO_SETOR (CODIGO_PRODUTO_PS VARCHAR(20) NOT NULL, CODIGO_SETOR_PS CHAR(16) NOT NULL, "
        "CONSTRAINT PK_PRODUTO_SETOR PRIMARY KEY (CODIGO_PRODUTO_PS, CODIGO_SETOR_PS))",
        "DROP TABLE PRODUTO_MPRIMA",
        "CREATE TABLE PRODUTO_MPRIMA (PROD_FTP VARCHAR(20) NOT NULL, MPRIMA_FTP VARCHAR(10) NOT NULL, CONSUMO_FTP "
        "NUMERIC(15, 4), CONSTRAINT PK_PRODUTO_MPRIMA PRIMARY KEY (PROD_FTP, MPRIMA_FTP))",
        "ALTER TABLE PRODUCAO_SETOR ALTER COLUMN SETOR_PS TYPE CHAR(16)",
        "ALTER TABLE PRODUCAO_SETOR ALTER COLUMN PROG_PS TYPE VARCHAR(12)",
        "ALTER TABLE ITENSPV ALTER COLUMN PROG_IT TYPE VARCHAR(12)",
        "ALTER TABLE ITENSPV ALTER COLUMN PROD_IT TYPE VARCHAR(20)",
    };
}

QString AjusteQuantidadesFracionarias()
{
    return QStringLiteral("ALTER TABLE ITENSPVGRADE ALTER COLUMN QTPED_IT TYPE NUMERIC(15,3)");
}

// Names the tables as the given schema has them, so the result must not be translated again.
// DELETE leaves the columns as the adjustments made them.
QStringList ComandosEsvaziar(TEsquemaGerado esquema)
{
    QStringList c;
    const bool nosso = esquema == TEsquemaGerado::Nosso;
    for (const char* tabela : { nosso ? "SETOR" : "CAD_SETOR", "PEDVENDA", "ITENSPV", "ITENSPVGRADE",
             "PRODUCAO_SETOR_PREV", "PRODUCAO_SETOR", "PRODUTO_SETOR", "PARAM", "MPRIMA",
             nosso ? "PRODUTO_MPRIMA" : "FICHA_TECNICA" })
        c << QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela));
    return c;
}

// Gives the settings, then the adjustments as SQL comments, then the rows, each ended by a
// semicolon. The rows show our schema's names even when the target is the other factory's.
QString TBancoGerado::descricao() const
{
    QString t
        = QStringLiteral("semente %1\nGRUPO_MPRIMA=%2\nSUBGRUPO_MPRIMA=%3\nSETORES=%4\nAPENAS_PEDIDOS_AMOSTRA=%5\n"
                         "NUM_DIAS_ANTES_DATABASE=%6\nNUM_DIAS_APOS_DATABASE=%7\n")
              .arg(semente)
              .arg(configuracao.grupoMPrima, configuracao.subGrupoMPrima, configuracao.setores,
                  configuracao.apenasPedidosAmostra ? QStringLiteral("S") : QStringLiteral("N"))
              .arg(configuracao.diasAntes)
              .arg(configuracao.diasApos);
    for (const QString& c : ajustes)
        t += QStringLiteral("-- ajuste do esquema: ") + c + QStringLiteral(";\n");
    for (const QString& c : comandos)
        t += c + QStringLiteral(";\n");
    return t;
}

TBancoGerado GerarBanco(quint64 semente, const TDestinoGerado& destino)
{
    TSorteio s(semente);
    TBancoGerado b;
    b.semente = semente;
    QStringList& c = b.comandos;

    // The schema: the other factory's is wide and floating already; ours is widened or made fractional
    // now and then.
    TVariante v;
    v.esquema = destino.esquema;
    v.unicode = destino.unicode;
    // Only this branch may set horas; on our side planned exits stay plain dates, as in the DATE
    // column of the table remade above.
    if (destino.esquema == TEsquemaGerado::OutraFabrica) {
        v.largo = s.chance(60);
        v.casas = s.chance(40) ? 4 : 0;
        v.horas = s.chance(60);
    } else {
        v.largo = s.chance(25);
        v.casas = s.chance(25) ? 3 : 0;
        if (v.largo)
            b.ajustes << AjustesCodigosLargos();
        if (v.casas > 0)
            b.ajustes << AjusteQuantidadesFracionarias();
    }

    // Settings.
    TConfiguracao& cfg = b.configuracao;
    // Just one of the two settings is filled here: the group in about 80% of the seeds, otherwise
    // the subgroup, SB1 or the one with a quote in it.
    if (s.chance(80))
        cfg.grupoMPrima = QStringLiteral("SOL");
    else
        cfg.subGrupoMPrima = s.chance(80) ? QStringLiteral("SB1") : QStringLiteral("S'B");
    cfg.apenasPedidosAmostra = s.chance(25);
    cfg.diasAntes = s.entre(0, 4);
    cfg.diasApos = s.entre(0, 4);

    const QStringList setores = distintos(s, codigosSetor(v), s.entre(1, 5));
    for (const QString& setor : setores)
        c << QStringLiteral("INSERT INTO SETOR VALUES (%1, %2)").arg(literal(setor), texto(s.um(nomesSetor(v))));
    // In the other seeds no sector filter is written. Here each sector enters with a 60% chance,
    // so the list can still come out empty.
    if (s.chance(40)) {
        QStringList itens;
        for (const QString& setor : setores) {
            if (s.chance(60)) {
                QString item = chave(setor);
                // A code with a space or a quote goes between double quotes, as the settings file allows.
                if (item.contains(u' ') || item.contains(u'"') || item.isEmpty())
                    item = u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"';
                // The code A B goes in as "A B", and "Q", whose quotes are part of it, as """Q""".
                // A blank sector is written as a quoted empty item, unlike the bare empty one
                // below.
                itens << item;
            }
            if (s.chance(15))
                itens << QString(); // an empty item
        }
        // No sector list above holds this code, so the filter names a sector that is not there.
        if (s.chance(20))
            itens << QStringLiteral("NAOEXISTE");
        // One separator serves the whole list: 01, an empty item and 10 become 01,,10 or the two
        // codes with two spaces between them.
        cfg.setores = itens.join(s.chance(70) ? QStringLiteral(",") : QStringLiteral(" "));
    }

    // Mostly a list that works, some with empty items; now and then none at all (the refresh fails).
    const std::vector<std::optional<QString>> listasTipos { "AM", "AM", "AM", "AM,", "AM,,B", ",", "  AM ", "\"A,M\"",
        "AM B", "AM, ", "A'" };
    const std::vector<std::optional<QString>> semTipos { "", std::nullopt, "   " };
    // 1-93 picks a list, 94-97 an empty, blank or NULL value, and 98-100 leaves the row out;
    // tiposAmostra records which, with labels in brackets for NULL and for no row.
    const int tipoParam = s.entre(1, 100);
    if (tipoParam <= 97) {
        const std::optional<QString> tipos = s.um(tipoParam <= 93 ? listasTipos : semTipos);
        b.tiposAmostra = tipos.value_or(QStringLiteral("(NULL)"));
        c << QStringLiteral("INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', %1)")
                 .arg(texto(tipos));
    } else {
        b.tiposAmostra = QStringLiteral("(sem linha)");
    }

    // Raw materials: soles of group SOL / subgroup SB1, and others.
    const int materiais = s.entre(2, 7);
    for (int m = 1; m <= materiais; ++m) {
        // Subgroup S'B can fall on soles and on other materials alike, so filtering by subgroup
        // may pick materials outside group SOL.
        const bool sola = s.chance(65);
        c << QStringLiteral("INSERT INTO MPRIMA VALUES ('M%1', %2, %3, %4, %5)")
                 .arg(m)
                 .arg(texto(s.chance(90) ? std::optional<QString>(QStringLiteral("Material %1").arg(m)) : std::nullopt),
                     texto(s.um(descricoesSolado(v))),
                     sola ? literal(QStringLiteral("SOL")) : (s.chance(50) ? literal(QStringLiteral("COU")) : nulo),
                     sola && s.chance(70) ? literal(QStringLiteral("SB1")) : (s.chance(30) ? literal("S'B") : nulo));
    }
    const QStringList produtos = distintos(s, codigosProduto(v), s.entre(1, 6));
    for (const QString& produto : produtos) {
        // Several, one, no material, or only non-sole ones.
        std::set<int> usados;
        // Up to three tries, where a repeated material is skipped because product and material
        // form the table's key: draws 2, 5, 2 give two rows.
        const int quantos = s.entre(0, 3);
        for (int i = 0; i < quantos; ++i) {
            const int m = s.entre(1, materiais);
            if (usados.insert(m).second)
                c << QStringLiteral("INSERT INTO PRODUTO_MPRIMA VALUES (%1, 'M%2', %3)")
                         .arg(literal(produto))
                         .arg(m)
                         .arg(s.chance(85) ? QString::number(s.entre(1, 9)) : nulo);
        }
        // Products listed for some sectors only.
        if (s.chance(25))
            for (const QString& setor : setores)
                if (s.chance(50))
                    c << QStringLiteral("INSERT INTO PRODUTO_SETOR VALUES (%1, %2)")
                             .arg(literal(produto), literal(setor));
    }

    // B and A' also occur in the sample lists above, so types other than AM can count as samples
    // too.
    const std::vector<std::optional<QString>> tiposPedido { "NO", "NO", "NO", "AM", "", std::nullopt, "B", "A'", "  " };
    const int pedidos = s.entre(1, 5);
    for (int p = 1; p <= pedidos; ++p)
        c << QStringLiteral("INSERT INTO PEDVENDA VALUES (%1, %2, CURRENT_DATE, 'Cliente')")
                 .arg(p)
                 .arg(texto(s.um(tiposPedido)));

    const QStringList programas = distintos(s, codigosPrograma(v), s.entre(1, 7));
    const std::vector<std::optional<QString>> fichas { "F1", "F2", "F3", "", std::nullopt, "F'4" };
    std::vector<std::pair<QString, std::optional<QString>>> fichasDoPrograma;
    const int itens = s.entre(3, 40);
    // The item number runs on across all orders, so order and item never repeat together even
    // though the order is drawn at random.
    for (int i = 1; i <= itens; ++i) {
        const int pedido = s.entre(1, pedidos);
        const std::optional<QString> prog = s.chance(95) ? std::optional<QString>(s.um(programas)) : std::nullopt;
        const std::optional<QString> ficha = s.um(fichas);
        const std::optional<QString> produto = s.chance(95) ? std::optional<QString>(s.um(produtos)) : std::nullopt;
        c << QStringLiteral("INSERT INTO ITENSPV VALUES (%1, %2, %3, %4, %5, %6)")
                 .arg(pedido)
                 .arg(i)
                 .arg(texto(prog), texto(ficha), texto(produto),
                     texto(s.chance(90) ? std::optional<QString>(s.chance(50) ? "A" : "B") : std::nullopt));
        // One item in ten has no size rows at all; the others get consecutive sizes from 33, so 3
        // gives 33, 34 and 35.
        const int tamanhos = s.chance(90) ? s.entre(1, 3) : 0;
        for (int t = 0; t < tamanhos; ++t)
            c << QStringLiteral("INSERT INTO ITENSPVGRADE VALUES (%1, %2, %3, %4)")
                     .arg(pedido)
                     .arg(i)
                     .arg(33 + t)
                     .arg(s.chance(95) ? quantidade(s, v) : nulo);
        // Items without a program cannot have production recorded. Repeated pairs are kept, and
        // each gets its own 10% chance in the last loop, which skips a NULL ticket and uses the
        // first sector only.
        if (prog)
            fichasDoPrograma.emplace_back(*prog, ficha);
    }

    // Planned dates: on the window's edges (up to 4 business days, so up to 6 calendar days), beyond them,
    // on weekends and today; sometimes none; where the column keeps it, at a time of day, the day's last
    // minute among them.
    const auto planejado = [&](int deslocamento) {
        if (!s.chance(95))
            return nulo;
        if (!v.horas || s.chance(40))
            return dia(deslocamento);
        // The drawn minutes start at 1, so a time of day is never midnight, which the plain date
        // already covers.
        return diaComHora(deslocamento, s.chance(30) ? 1439 : s.entre(1, 1438));
    };
    // Each program meets each sector once, and both lists are distinct without trailing spaces, so
    // the primary key on the pair holds.
    for (const QString& prog : programas)
        for (const QString& setor : setores)
            if (s.chance(75))
                c << QStringLiteral("INSERT INTO PRODUCAO_SETOR_PREV VALUES (%1, %2, %3)")
                         .arg(literal(prog), literal(setor),
                             planejado(s.chance(75) ? s.entre(-3, 3) : s.entre(-8, 8)));
    // Recorded production of some tickets.
    for (const auto& [prog, ficha] : fichasDoPrograma)
        if (ficha && s.chance(10))
            c << QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES (%1, %2, %3, %4)")
                     .arg(literal(prog), literal(*ficha), literal(setores.isEmpty() ? QString() : setores.front()),
                         s.chance(85) ? dia(s.entre(-5, 0)) : nulo);
    // The adjustments must run before the rows, since the long codes need the widened columns;
    // refilling with preencher() runs the rows alone, on a database already adjusted for them.
    return b;
}

} // namespace Referencia
