// Shared pieces of the EST03 report tests: a run of Imprime_Visualiza into
// a PDF file read back with pdftotext -layout, numbers written as the
// layouts write them (Brazilian separators), and the numbers of a line.
#pragma once

#include "stock/imprime_visualiza.h"
#include "stock_test_util.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace orven::stock::testing {

inline QString pdftotext(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return "<pdftotext failed>";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "#,0" and "#,0.000" with a decimal comma and a thousands dot; a half in
// the last place rounds up, as the decimal value reads (13.575 -> 13,58).
inline QString numero(double v, int casas = 0)
{
    const double escala = std::pow(10.0, casas);
    const double arredondado = std::floor(std::fabs(v) * escala + 0.5 + 1e-7) / escala;
    QString s = QString::number(arredondado, 'f', casas);
    QString inteiro = s.section('.', 0, 0);
    const QString fracao = casas ? s.section('.', 1, 1) : QString();
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, '.');
    return (v < 0 ? "-" : "") + inteiro + (casas ? "," + fracao : QString());
}

// The numbers of a line of text, as they are printed ("1.234,500", "12").
inline QStringList numeros(const QString &linha)
{
    static const QRegularExpression n("(?<![\\w/])-?\\d{1,3}(\\.\\d{3})*(,\\d+)?(?![\\w/])");
    QStringList out;
    for (auto it = n.globalMatch(linha); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

// Runs the report of the panel f to a PDF file and returns its text; the
// print time is fixed so the footer is predictable.
struct RelatorioPdf {
    QTemporaryDir dir;
    QString texto;
    int paginas = 0;
    std::string layout;

    QString roda(FiltroEstoque &f, ConsultasEstoque &consultas, const LegendasPainel &legendas = {})
    {
        SaidaRelatorio saida;
        saida.destino = Destino::Pdf;
        saida.arquivoPdf = dir.filePath("relatorio.pdf");
        saida.antesDeEnviar = [](report::Report &r) {
            r.setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        };
        layout = Imprime_Visualiza(saida, f, consultas, [&] {
            return PainelRelatorio{f, legendas};
        });
        texto = pdftotext(saida.arquivoPdf);
        paginas = int(texto.count('\f'));
        return texto;
    }

    QStringList linhas() const { return texto.split('\n'); }
};

} // namespace orven::stock::testing
