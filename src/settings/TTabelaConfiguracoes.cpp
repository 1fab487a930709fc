/*
 * Keeps one constant row per settings key and hands the rows out in two ways. linhas() exposes the
 * whole table in its written order for code that lists or walks the keys, while de() starts from a
 * destination member and finds the row that fills it. Both hand out views of the same static
 * array, so nothing is copied and a row stays valid while the program runs. The table holds
 * descriptions and destinations only; no settings file is read and no member is written here.
 */
#include "TTabelaConfiguracoes.h"

#include "settings/TParametros.h"

#include <QtGlobal>

namespace {
using T = TTipoConfiguracao;
using P = TParametros;

// A row gives section, key, type, default as text, description and the member to fill. Keep the
// rows of a section together: the help and the manual page open a heading whenever the section
// differs from the row before, so a CONFIG row placed after WEB would print a second [CONFIG].
// Descriptions go into wrapped help text, a Markdown table cell and a troff line, so write them as
// one line of plain text; a line break inside one would split the table row. The "*" of LIMITES
// stands for lines whose keys are sector codes, such as 02=500.
const TDefinicaoConfiguracao tabela[] = {
    { "BANCO_DADOS", "PATH", T::Texto, "ERRO",
        "database location, given to the driver unchanged: host:/path/file.fdb, or a file for the embedded engine",
        &P::PATH },
    { "BANCO_DADOS", "CHAVE", T::Inteiro, "-1",
        "entry 1 to 4 of the password list Varquelin.senhas; anything else: no password", &P::CHAVE },
    { "CONFIG", "NUM_DIAS_ANTES_DATABASE", T::Dias, "0",
        "counted Monday to Friday from the server's date back to the first planned exit date shown",
        &P::NUM_DIAS_ANTES_DATABASE },
    { "CONFIG", "NUM_DIAS_APOS_DATABASE", T::Dias, "0", "from the server's date on to the last planned exit date shown",
        &P::NUM_DIAS_APOS_DATABASE },
    { "CONFIG", "TEMPO_ATUALIZACAO", T::Segundos, "0", "between two pages; 0 keeps the first page for good",
        &P::TEMPO_ATUALIZACAO },
    { "CONFIG", "TEMPO_ATUALIZACAO_CONSULTA", T::Segundos, "30",
        "from the end of one data refresh to the start of the next; 0: only the refresh at start-up",
        &P::TEMPO_ATUALIZACAO_CONSULTA },
    { "CONFIG", "GRUPO_MPRIMA", T::Texto, "", "raw-material group whose materials are the soles", &P::GRUPO_MPRIMA },
    { "CONFIG", "SUBGRUPO_MPRIMA", T::Texto, "", "raw-material subgroup of the soles, used when GRUPO_MPRIMA is empty",
        &P::SUBGRUPO_MPRIMA },
    { "CONFIG", "TIPO_SERVICO", T::Texto, "", "service type; must not be empty", &P::TIPO_SERVICO },
    { "CONFIG", "TERCEIROS", T::Texto, "", "contractors; must not be empty", &P::TERCEIROS },
    { "CONFIG", "SETORES", T::Lista, "",
        "comma or space separated sector codes to show (\"A B\" in double quotes keeps a space); empty: all sectors",
        &P::SETORES },
    { "CONFIG", "APENAS_PEDIDOS_AMOSTRA", T::Texto, "N",
        "exactly S: only sample orders; anything else: sample orders left out", &P::APENAS_PEDIDOS_AMOSTRA },
    { "CONFIG", "MINUTOS_PAUSA", T::Minutos, "5",
        "after the last key, until a held page goes back to the rotation by itself; 0: only Space or Home end a "
        "hold",
        &P::MINUTOS_PAUSA },
    { "CONFIG", "RESUMO", T::SimNao, "N",
        "with S (any case) the factory's summary page opens every rotation cycle (not with TEMPO_ATUALIZACAO=0) "
        "and the export writes it",
        &P::RESUMO },
    { "CONFIG", "MINUTOS_DESLOCAMENTO", T::Minutos, "10",
        "between two steps of the picture's burn-in shift; 0: the picture stands still", &P::MINUTOS_DESLOCAMENTO },
    { "CONFIG", "HORARIO", T::Horario, "",
        "when the display is on: HH:MM-HH:MM daily, or seg-sex 06:00-22:00, sab 06:00-12:00 (days not named are "
        "dark); empty: always on",
        &P::HORARIO },
    { "CONFIG", "INICIO_TURNO", T::Texto, "",
        "HH:MM on the PC's clock, the shift's start that the summary's change is counted from; empty: HORARIO's "
        "earliest start, else 06:00",
        &P::INICIO_TURNO },
    { "CONFIG", "FERIADOS", T::Texto, "",
        "dates the display stays dark all day: dd/mm every year, dd/mm/aaaa once, e.g. 25/12, 01/01, 21/04/2027",
        &P::FERIADOS },
    { "CONFIG", "CONSULTA", T::Consulta, "",
        "RAPIDA: a lighter statement of the same rows (prove it with --check --comparar-consultas); "
        "empty or PADRAO: the rules' one",
        &P::CONSULTA_RAPIDA },
    { "CONFIG", "HISTORICO", T::Texto, "historico.db",
        "SQLite file that keeps every good refresh's pairs per sector (a relative path: beside the settings "
        "file); empty: no history",
        &P::HISTORICO },
    { "CONFIG", "HISTORICO_DIAS", T::Inteiro, "400",
        "days the history keeps (every refresh for 14 days, then one per sector and hour); below 1: 1",
        &P::HISTORICO_DIAS },
    { "TELA", "CONTRASTE", T::Contraste, "NORMAL",
        "ALTO: row colours with text at 4.5:1 or more, told apart by colour-blind readers too; NORMAL: the rules' "
        "colours",
        &P::CONTRASTE_ALTO },
    { "TELA", "DISTANCIA", T::Metros, "",
        "from the screen to its farthest reader: every number and state is drawn with capitals of 5.8 mm per metre; "
        "empty or 0: the design's sizes",
        &P::DISTANCIA },
    { "TELA", "POLEGADAS", T::Polegadas, "",
        "the screen's diagonal, for DISTANCIA (and the web page's); empty or 0: the size the screen reports",
        &P::POLEGADAS },
    { "LIMITES", "*", T::Limites, "",
        "overdue pairs over which a sector is marked on the board (andon); a line CODE=N (02=500) gives a sector its "
        "own; empty: none",
        &P::LIMITES },
    { "WEB", "PORTA", T::Porta, "", "the built-in web server listens on it; empty or 0: no web server",
        &TConfiguracaoWeb::PORTA },
    { "WEB", "ENDERECO", T::Endereco, "127.0.0.1",
        "the web server listens on it: 127.0.0.1 (this machine only) or the machine's address on the factory's "
        "network",
        &TConfiguracaoWeb::ENDERECO },
    { "FONTE", "URL", T::Url, "",
        "http://host:port of a --serve (or a window with [WEB]) whose data this window shows without querying the "
        "database; empty: none",
        &P::FONTE_URL },
};
} // namespace

// The span takes its length from the array, so a new row reaches the help, the manual page and the
// Markdown table without a count to update.
std::span<const TDefinicaoConfiguracao> TTabelaConfiguracoes::linhas()
{
    return tabela;
}

// Searches the rows from the top and compares destinations, not key names. For &P::CHAVE it passes
// the PATH row and returns the second one, whose default is "-1".
const TDefinicaoConfiguracao& TTabelaConfiguracoes::de(const TDestinoConfiguracao& destino)
{
    // The loop variable is a reference because the row itself is returned; a copy would be gone
    // once the function ends. If two rows named the same member, the first would be returned and
    // the second never found this way.
    for (const TDefinicaoConfiguracao& d : tabela)
        if (d.destino == destino)
            return d;
    // qFatal ends the program, so no return value is needed after it. A member without a row is
    // therefore noticed when it is first asked for at run time, not when the program is built.
    qFatal("a setting's member without a row in the settings table");
}
