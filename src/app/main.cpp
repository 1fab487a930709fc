/*
 * Opens the database named by the first argument, runs one query and prints whether it yielded a
 * row; a TErro goes to standard error with exit code 1.
 */
#include "engine/BibliotecaCliente.h"
#include "engine/TParametrosConexao.h"
#include "settings/TErro.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    try {
        BibliotecaCliente::carregar(QCoreApplication::applicationDirPath());
        TParametrosConexao p = TParametrosConexao::padrao();
        p.definir(QStringLiteral("Database"), QString::fromLocal8Bit(argv[1]));
        QSqlDatabase db = p.abrir(QStringLiteral("x"));
        QSqlQuery q(db);
        // CONFIG only supplies rows: if it is empty, `ok 0` is printed.
        q.exec(QStringLiteral("select cast('now' as timestamp) from CONFIG"));
        std::printf("ok %d\n", int(q.next()));
    } catch (const TErro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
