/*
 * Holds the SQL that the program prepares against the names listed in TContratoBanco. separar()
 * cuts a statement into tokens and records which parenthesis each one is in. foraDoContrato()
 * walks those tokens twice, first to learn the sources and aliases of each parenthesis, then to
 * resolve qualified columns and typed declarations. One test feeds the reader hand-written
 * statements to prove the reader itself. The other collects statements through TComandosVistos
 * while the data module and TVerificacao run on a real database, and passes each collected text
 * through the same reader.
 */
#include "TBancoDeTeste.h"
#include "TBancoOutraFabrica.h"
#include "TRelatorMudo.h"
#include "engine/TContratoBanco.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "main/TVerificacao.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <set>

namespace {
/// A statement's names, as far as the contract cares: quoted texts, comments and variables aside.
struct TToken
{
    // Nome tokens are the ones later taken for keywords, sources, aliases or columns. The other
    // kinds exist so that a literal or a variable spelled like a table is not mistaken for one.
    enum class Tipo
    {
        Nome,
        Simbolo,
        Literal,
        Variavel
    };
    Tipo tipo;
    QString texto;
    int grupo; ///< the parenthesis the token is in (0: none)
};

// The tokens with the tree of their parentheses. Each opening parenthesis gets the next index, and
// index 0 is the text outside them all, whose parent is -1. In select trim(A) from (select B from
// T) the first parenthesis is 1 with funcao TRIM, the subquery is 2 with funcao FROM, and both
// have parent 0.
struct TSql
{
    std::vector<TToken> tokens;
    std::vector<int> pais; ///< of each parenthesis, the one around it
    std::vector<QString> funcao; ///< the name before each parenthesis
};

// One pass from left to right. Each branch moves i past what it has read, so the loop also ends on
// an unclosed quote or comment. Unquoted names become upper case, as Firebird treats them, while
// names in double quotes keep their case.
TSql separar(const QString& sql)
{
    TSql r;
    r.pais = { -1 };
    r.funcao = { QString() };
    int grupo = 0;
    const qsizetype n = sql.size();
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = sql.indexOf(u'\n', i);
            i = fim < 0 ? n : fim;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'\'' || c == u'"') {
            qsizetype fim = i + 1;
            QString texto;
            while (fim < n) {
                if (sql.at(fim) == c) {
                    // A doubled quote is one quote inside the text: 'prod_ftp = ''P1''' gives the
                    // single literal prod_ftp = 'P1', and its words do not surface as names.
                    if (fim + 1 < n && sql.at(fim + 1) == c) {
                        texto += c;
                        fim += 2;
                        continue;
                    }
                    break;
                }
                texto += sql.at(fim++);
            }
            r.tokens.push_back({ c == u'"' ? TToken::Tipo::Nome : TToken::Tipo::Literal, texto, grupo });
            i = fim + 1;
        } else if (c == u':' && i + 1 < n && letra(sql.at(i + 1))) {
            qsizetype fim = i + 1;
            while (fim < n && letra(sql.at(fim)))
                ++fim;
            r.tokens.push_back({ TToken::Tipo::Variavel, sql.mid(i + 1, fim - i - 1).toUpper(), grupo });
            i = fim;
        } else if (letra(c)) {
            qsizetype fim = i;
            while (fim < n && letra(sql.at(fim)))
                ++fim;
            // A word that starts with a digit is a literal, so 1.5 becomes literal, dot, literal
            // and is not read as ALIAS.COLUMN.
            r.tokens.push_back(
                { c.isDigit() ? TToken::Tipo::Literal : TToken::Tipo::Nome, sql.mid(i, fim - i).toUpper(), grupo });
            i = fim;
        } else if (c == u'(') {
            // The name directly before the parenthesis is remembered, be it a function, a
            // procedure or a keyword such as IN. After any other token it stays empty.
            const QString antes
                = !r.tokens.empty() && r.tokens.back().tipo == TToken::Tipo::Nome ? r.tokens.back().texto : QString();
            // The opening mark carries the group around it, and the closing one goes back to that
            // group before it is stored. The pair therefore shares one number, which is how fecha
            // finds the partner.
            r.tokens.push_back({ TToken::Tipo::Simbolo, QStringLiteral("("), grupo });
            r.pais.push_back(grupo);
            r.funcao.push_back(antes);
            grupo = static_cast<int>(r.pais.size()) - 1;
            ++i;
        } else if (c == u')') {
            // The parent of group 0 is -1; the limit keeps the index valid when a closing
            // parenthesis has no opening one.
            grupo = std::max(0, r.pais[static_cast<size_t>(grupo)]);
            r.tokens.push_back({ TToken::Tipo::Simbolo, QStringLiteral(")"), grupo });
            ++i;
        } else {
            r.tokens.push_back({ TToken::Tipo::Simbolo, QString(c), grupo });
            ++i;
        }
    }
    return r;
}

// Words that may follow a source without being its alias: in from SETOR where, the second name
// must not be registered as one.
const std::set<QString> palavrasChave { QStringLiteral("WHERE"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
    QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("OUTER"), QStringLiteral("CROSS"),
    QStringLiteral("JOIN"), QStringLiteral("ON"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
    QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("INTO"), QStringLiteral("PLAN"),
    QStringLiteral("ROWS"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("DO"), QStringLiteral("FOR"),
    QStringLiteral("WITH"), QStringLiteral("NATURAL"), QStringLiteral("USING"), QStringLiteral("AS") };
// Functions whose arguments say FROM without naming a table.
const std::set<QString> funcoesComFrom { QStringLiteral("TRIM"), QStringLiteral("SUBSTRING"), QStringLiteral("EXTRACT"),
    QStringLiteral("OVERLAY"), QStringLiteral("POSITION") };

// Firebird's own tables are recognised by prefix and pass without a look at the contract, columns
// included.
bool sistema(const QString& nome)
{
    return nome.startsWith(QLatin1String("RDB$")) || nome.startsWith(QLatin1String("MON$"))
        || nome.startsWith(QLatin1String("SEC$"));
}

/// Every table, column or procedure that `sql` names outside the contract, one line each: the
/// sources after FROM and JOIN with their aliases (a subquery's own, or the nearest around it),
/// ALIAS.COLUMN, TYPE OF COLUMN TABLE.COLUMN, and the procedure with its inputs and outputs.
QStringList foraDoContrato(const QString& sql)
{
    const TSql s = separar(sql);
    const auto& t = s.tokens;
    const TContratoBanco::TProcedimento& contrato = TContratoBanco::Procedimento();
    // What an alias stands for decides the check: columns of Tabela and Procedimento are compared
    // with the contract, those of Derivada and Sistema are let through.
    enum class Fonte
    {
        Tabela,
        Procedimento,
        Derivada,
        Sistema
    };
    // One alias table for each parenthesis, so the same alias may mean different sources at
    // different depths.
    std::vector<std::map<QString, std::pair<Fonte, QString>>> aliases(s.pais.size());
    QStringList fora;
    const auto nome = [&](size_t k) { return k < t.size() && t[k].tipo == TToken::Tipo::Nome; };
    const auto simbolo = [&](size_t k, const char* x) {
        return k < t.size() && t[k].tipo == TToken::Tipo::Simbolo && t[k].texto == QLatin1String(x);
    };
    // Index of the partner of the parenthesis at abre, or t.size() when it is unclosed. That value
    // may be passed on, because nome and simbolo test the bound before they read.
    const auto fecha = [&](size_t abre) {
        size_t k = abre + 1;
        while (k < t.size() && !(simbolo(k, ")") && t[k].grupo == t[abre].grupo))
            ++k;
        return k;
    };
    // Empty when no alias follows. AS is itself in palavrasChave, so it has to be stepped over
    // first.
    const auto alias = [&](size_t k) {
        if (nome(k) && t[k].texto == QLatin1String("AS"))
            ++k;
        return nome(k) && !palavrasChave.count(t[k].texto) ? t[k].texto : QString();
    };
    // First pass. It must finish before the columns are read, because a select list uses aliases
    // that its FROM declares further on.
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (!nome(k) || (t[k].texto != QLatin1String("FROM") && t[k].texto != QLatin1String("JOIN")))
            continue;
        // In trim(both from S.NOME_SE) the FROM would otherwise report S as a table.
        if (funcoesComFrom.count(s.funcao[static_cast<size_t>(t[k].grupo)]))
            continue;
        auto& doGrupo = aliases[static_cast<size_t>(t[k].grupo)];
        if (simbolo(k + 1, "(")) {
            // The alias of a subquery belongs to the group around it. The subquery's own FROM is
            // met later, when the loop reaches the tokens inside.
            const QString a = alias(fecha(k + 1) + 1);
            if (!a.isEmpty())
                doGrupo[a] = { Fonte::Derivada, QString() };
            continue;
        }
        if (!nome(k + 1))
            continue;
        const QString fonte = t[k + 1].texto;
        if (simbolo(k + 2, "(")) {
            if (fonte != contrato.nome)
                fora << QStringLiteral("procedure %1").arg(fonte);
            const size_t fim = fecha(k + 2);
            // Only commas lying directly in the procedure's parentheses separate inputs: ('a',
            // 'S', 1) has two, hence 3 inputs, while a comma inside a nested call has another
            // group. Empty parentheses count as 0.
            const int interno = k + 3 < fim ? t[k + 3].grupo : -1;
            int argumentos = k + 3 < fim ? 1 : 0;
            for (size_t j = k + 3; j < fim; ++j)
                if (simbolo(j, ",") && t[j].grupo == interno)
                    ++argumentos;
            if (fonte == contrato.nome && argumentos != contrato.entradas)
                fora << QStringLiteral("procedure %1 with %2 inputs").arg(fonte).arg(argumentos);
            const QString a = alias(fim + 1);
            doGrupo[a.isEmpty() ? fonte : a] = { Fonte::Procedimento, fonte };
            continue;
        }
        const Fonte tipo = sistema(fonte) ? Fonte::Sistema : Fonte::Tabela;
        if (tipo == Fonte::Tabela && !TContratoBanco::Tabela(fonte))
            fora << QStringLiteral("table %1").arg(fonte);
        // A table answers to its own name as well as to its alias, so SETOR.X and S.X both
        // resolve. An unlisted table is registered too, and each qualified use of its columns
        // reports it again.
        doGrupo[fonte] = { tipo, fonte };
        const QString a = alias(k + 2);
        if (!a.isEmpty())
            doGrupo[a] = { tipo, fonte };
    }
    // Shared by qualified columns and TYPE OF COLUMN. The table is looked up here once more, since
    // a typed declaration may name one that no FROM mentions.
    const auto conferirColuna = [&](const QString& tabela, const QString& coluna) {
        if (sistema(tabela))
            return;
        const TContratoBanco::TTabela* dela = TContratoBanco::Tabela(tabela);
        if (!dela)
            fora << QStringLiteral("table %1").arg(tabela);
        else if (!dela->colunas.contains(coluna))
            fora << QStringLiteral("column %1.%2").arg(tabela, coluna);
    };
    // Second pass. The alias tables no longer change from here on, so the pointers taken into them
    // below stay valid.
    for (size_t k = 0; k + 2 < t.size(); ++k) {
        if (nome(k) && t[k].texto == QLatin1String("TYPE") && nome(k + 1) && t[k + 1].texto == QLatin1String("OF")) {
            if (nome(k + 2) && t[k + 2].texto == QLatin1String("COLUMN") && nome(k + 3) && simbolo(k + 4, ".")
                && nome(k + 5)) {
                conferirColuna(t[k + 3].texto, t[k + 5].texto);
                // Jumps over the whole declaration; otherwise its TABLE.COLUMN would be read as
                // ALIAS.COLUMN and reported as an unknown source.
                k += 5;
            } else if (nome(k + 2)) {
                // There is no lookup here: a type given by a domain is reported whatever the
                // domain's name.
                fora << QStringLiteral("domain %1").arg(t[k + 2].texto);
                k += 2;
            }
            continue;
        }
        if (!nome(k) || !simbolo(k + 1, ".") || !(nome(k + 2) || simbolo(k + 2, "*")))
            continue;
        const QString de = t[k].texto;
        const QString coluna = t[k + 2].texto;
        const int grupo = t[k].grupo;
        k += 2;
        const std::pair<Fonte, QString>* fonte = nullptr;
        for (int g = grupo; g >= 0 && !fonte; g = s.pais[static_cast<size_t>(g)]) {
            const auto achado = aliases[static_cast<size_t>(g)].find(de);
            if (achado != aliases[static_cast<size_t>(g)].end())
                fonte = &achado->second;
        }
        if (!fonte) {
            fora << QStringLiteral("unknown source %1 of %1.%2").arg(de, coluna);
            continue;
        }
        // An asterisk needs a known source but names no column to compare.
        if (coluna == QLatin1String("*"))
            continue;
        if (fonte->first == Fonte::Tabela)
            conferirColuna(fonte->second, coluna);
        if (fonte->first == Fonte::Procedimento && !contrato.saidas.contains(coluna))
            fora << QStringLiteral("procedure column %1.%2").arg(fonte->second, coluna);
    }
    return fora;
}

/// Every statement text any connection prepares while it lives.
class TComandosVistos
{
public:
    // The observer holds a pointer to this object, hence the destructor withdraws it and copying
    // and moving are disabled.
    TComandosVistos()
    {
        TConexaoFb::observarComandos([this](const QString& sql) {
            // The lock lets a connection on another thread report a statement while textos()
            // copies the list.
            const QMutexLocker trava(&m_trava);
            m_textos << sql;
        });
    }
    ~TComandosVistos() { TConexaoFb::observarComandos({}); }
    Q_DISABLE_COPY_MOVE(TComandosVistos)

    QStringList textos() const
    {
        const QMutexLocker trava(&m_trava);
        return m_textos;
    }

private:
    mutable QMutex m_trava;
    QStringList m_textos;
};

// Returns an empty text when the file cannot be read. The added rows form a complete item 4: its
// material, its order line, one size and a forecast for sector 02.
QString dados()
{
    QFile f(QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An accented code too, so the sole block meets one.
    return QString::fromUtf8(f.readAll())
        + QStringLiteral("INSERT INTO PRODUTO_MPRIMA (PROD_FTP, MPRIMA_FTP, CONSUMO_FTP) VALUES ('PÇ1', 'S2', 1);\n"
                         "INSERT INTO ITENSPV (PEDIDO_IT, ITEM_IT, PROG_IT, FICHA_IT, PROD_IT, PADRON_IT) VALUES (1, "
                         "4, '1004', 'F4', 'PÇ1', 'A');\n"
                         "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 37, 9);\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) VALUES ('1004', '02', "
                         "CURRENT_DATE);\n");
}

TFiltros filtros(const QString& grupo, const QString& subGrupo, const QString& setores)
{
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.TipoServico = QStringLiteral("P");
    f.GrupoMPrima = grupo;
    f.SubGrupoMPrima = subGrupo;
    f.Setores = setores;
    // The window moves with the day of the run and reaches ten days to each side, so the row that
    // dados() adds with CURRENT_DATE stays in range.
    f.DataSaidaInicial = TDataHora::deData(QDate::currentDate().addDays(-10));
    f.DataSaidaFinal = TDataHora::deData(QDate::currentDate().addDays(10));
    return f;
}
} // namespace

/// Whatever the program sends names only what the contract lists: checked on the texts really
/// prepared during whole runs and a --check, on our schema and on another factory's.
class tst_ComandosDoContrato : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TBancoDeTeste::carregarCliente(); }

    void oLeitorAchaNomesForaDoContrato_data()
    {
        QTest::addColumn<QString>("sql");
        // The findings one per line, in the order foraDoContrato adds them: first the sources,
        // then the columns and types.
        QTest::addColumn<QString>("fora");
        QTest::newRow("a sole block typed by a table of our demo")
            << "EXECUTE BLOCK (P0 TYPE OF COLUMN PRODUTO_MPRIMA.PROD_FTP = ?) RETURNS (N INTEGER) AS BEGIN SUSPEND; END"
            << "table PRODUTO_MPRIMA";
        // Two findings: the FROM reports the table, and X.PROD_FTP reports it again when its
        // column is looked up.
        QTest::newRow("a table outside") << "select X.PROD_FTP from PRODUTO_MPRIMA X"
                                         << "table PRODUTO_MPRIMA\ntable PRODUTO_MPRIMA";
        QTest::newRow("a column outside, by alias")
            << "select M.DESC_MP from MPRIMA M inner join ITENSPV I on I.PROD_IT = M.UNIDADE_MP"
            << "column MPRIMA.UNIDADE_MP";
        QTest::newRow("a column outside, typed") << "EXECUTE BLOCK RETURNS (S TYPE OF COLUMN SETOR.TURNO) AS BEGIN END"
                                                 << "column SETOR.TURNO";
        QTest::newRow("a domain") << "EXECUTE BLOCK RETURNS (S TYPE OF DM_CODIGO) AS BEGIN END"
                                  << "domain DM_CODIGO";
        QTest::newRow("another output of the procedure")
            << "select C.PCONSUMO from CONSUMO_MPRIMA_WHERE('prod_ftp = ''P1''', 'S') C"
            << "procedure column CONSUMO_MPRIMA_WHERE.PCONSUMO";
        // An unlisted procedure is not also checked for its number of inputs. Its column X fails
        // separately, because it is not among the contract's outputs.
        QTest::newRow("another procedure") << "select P.X from OUTRO_CONSUMO('a', 'S') P"
                                           << "procedure OUTRO_CONSUMO\nprocedure column OUTRO_CONSUMO.X";
        QTest::newRow("the procedure with three inputs") << "select C.PMPRIMA from CONSUMO_MPRIMA_WHERE('a', 'S', 1) C"
                                                         << "procedure CONSUMO_MPRIMA_WHERE with 3 inputs";
        // X is registered in group 1 and the outer WHERE lies in group 0. The search only goes
        // outwards, so X is not found.
        QTest::newRow("an inner alias used outside its subquery")
            << "select I.PROG_IT from (select X.PROD_IT from ITENSPV X) I where X.FICHA_IT = ''"
            << "unknown source X of X.FICHA_IT";
        QTest::newRow("an inner alias shadows the derived table's")
            << "select I.QUALQUER from (select I.PROG_IT from ITENSPV I where I.TURNO = 1) I"
            << "column ITENSPV.TURNO";
        // FROM inside the two functions is ignored, and the quoted text and both comments yield no
        // names, so only SETOR is left to check.
        QTest::newRow("FROM inside TRIM and SUBSTRING, names in texts and comments")
            << "select trim(trailing from :P0), substring(S.NOME_SE from 1 for 2), 'from PRODUTO_MPRIMA' /* from X */ "
               "from SETOR S -- from Y\n"
            << "";
        QTest::newRow("system tables") << "select RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF"
                                       << "";
    }

    void oLeitorAchaNomesForaDoContrato()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fora);
        QCOMPARE(foraDoContrato(sql).join(u'\n'), fora);
    }

    void tudoQueOProgramaEnviaEstaNoContrato_data()
    {
        QTest::addColumn<bool>("outraFabrica");
        QTest::newRow("db/schema.sql") << false;
        QTest::newRow("db/outra-fabrica.sql") << true;
    }

    void tudoQueOProgramaEnviaEstaNoContrato()
    {
        QFETCH(bool, outraFabrica);
        // Exactly one of the two is created, so the choices further on need to test outro alone.
        std::unique_ptr<TBancoDeTeste> nosso;
        std::unique_ptr<TBancoOutraFabrica> outro;
        if (outraFabrica)
            outro = std::make_unique<TBancoOutraFabrica>(QStringLiteral("WIN1252"), dados());
        else
            nosso = std::make_unique<TBancoDeTeste>(dados());
        const QString arquivo = outro ? outro->arquivo() : nosso->arquivo();
        // Created after the database, so what was prepared before stays out of the collection, and
        // before abrir(), so that the statements of the new connection are in it.
        TComandosVistos vistos;
        {
            auto conexao = outro ? outro->abrir() : nosso->abrir();
            QTemporaryDir trace;
            // dm is given the connection itself, so it is declared after it and destroyed before
            // it. Both are gone at the end of the block, before TVerificacao starts.
            TdmDistribuicaoPorSetorTercSolado dm(*conexao, trace.path());
            // Group or subgroup, with and without sectors. No single one of these filters sets
            // both group and subgroup, yet the fragments looked for further down include a
            // condition on each.
            for (const TFiltros& f : { filtros(QStringLiteral("05"), {}, {}), filtros({}, QStringLiteral("SB1"), {}),
                     filtros(QStringLiteral("05"), {}, QStringLiteral("01,02")),
                     filtros({}, QStringLiteral("SB1"), QStringLiteral("02")) }) {
                TRelatorMudo relator;
                const TResultadoDistribuicao r = dm.GerarDados(f, relator);
                QVERIFY(!r.setores.empty());
            }
            // The lighter statement (CONSULTA=RAPIDA) names only what the contract lists, too.
            TFiltros rapida = filtros(QStringLiteral("05"), {}, QStringLiteral("01,02"));
            rapida.ConsultaRapida = true;
            TRelatorMudo relator;
            QVERIFY(!dm.GerarDados(rapida, relator).setores.empty());
        }
        {
            QTemporaryDir pasta;
            QFile ini(pasta.filePath(QStringLiteral("Varquelin.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[BANCO_DADOS]\nPATH=" + arquivo.toUtf8()
                + "\nCHAVE=-1\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
                  "TEMPO_ATUALIZACAO_CONSULTA=60\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n");
            // Closed so that the whole text is on disk before TVerificacao reads it.
            ini.close();
            // The temporary folder stands in for the program's folder in the options below, so the
            // client library is linked into it.
            QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
                pasta.filePath(QStringLiteral("libfbclient.so.2"))));
            TOpcoesPrograma opcoes;
            opcoes.pastaPrograma = pasta.path();
            opcoes.arquivoConfiguracao = ini.fileName();
            opcoes.pastaTrace = pasta.path();
            // Both statements side by side, as --check --comparar-consultas sends them.
            opcoes.compararConsultas = true;
            // The lines of the check are kept only to explain a failure.
            QStringList saida;
            TVerificacao v(opcoes);
            const bool ok = v.executar([&](TVerificacao::Resultado, const QString& l) { saida << l; });
            QVERIFY2(ok, qPrintable(saida.join(u'\n')));
        }
        const QStringList textos = vistos.textos();
        // Each kind of statement was really seen, so an empty or partial collection cannot pass.
        for (const char* trecho : { "from CONFIG", "from PARAM P", "from PRODUCAO_SETOR_PREV PS", "FEITO_NA_FICHA",
                 "AND S.COD_SE in (", "CONSUMO_MPRIMA_WHERE('prod_ftp = ''' ||", "M.SUBGRUPO_MP =", "M.GRUPO_MP =",
                 "inner join ITENSPVGRADE G", "from RDB$RELATION_FIELDS", "first 0" }) {
            // The match is case sensitive and runs on the text as the program writes it, so
            // rewording a statement there may need its fragment changed here.
            bool visto = false;
            for (const QString& sql : textos)
                visto = visto || sql.contains(QLatin1String(trecho));
            QVERIFY2(visto, trecho);
        }
        for (const QString& sql : textos) {
            const QStringList fora = foraDoContrato(sql);
            QVERIFY2(fora.isEmpty(), qPrintable(fora.join(QStringLiteral(", ")) + QStringLiteral(" in:\n") + sql));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ComandosDoContrato)
#include "tst_ComandosDoContrato.moc"
