// No lost work on the EST03 panel: closing the form by any path keeps the
// panel as the last filters, and the next opening offers them in one click
// while it still opens with its defaults; the last run's filters are kept
// too; filters saved under a name come back through each field's exit
// handling, and a code that no longer exists meets the field's own message.
#include "painel_test_util.h"

#include "platform/report/page_viewer.h"
#include "platform/settings/settings.h"
#include "reportframe/preferencias_usuario.h"
#include "reportframe/tf_preview.h"
#include "stock/filtros_salvos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

namespace painel_test {

namespace {

class FiltrosEst03 : public PainelEst03 {
protected:
    stock::FiltrosSalvos filtros() const
    {
        return stock::FiltrosSalvos(reportframe::arquivoPreferencias(), 1);
    }

    // The form closed and a new one opened, as the host's next call does.
    void reabre()
    {
        form.reset();
        form = std::make_unique<stock::TF_REstoqueGeral>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Opens "&Filtros" with a click and clicks the item of that text; the
    // steps run on the dialog the item opens.
    void menuFiltros(const QString &item, std::function<void(QDialog &)> dialogo = {})
    {
        QTimer::singleShot(0, [item, dialogo] {
            QMenu *menu = menuAberto();
            if (!menu) {
                ADD_FAILURE() << "the menu did not open";
                return;
            }
            for (QAction *a : menu->actions())
                if (a->text() == item) {
                    if (dialogo)
                        quandoAbrirOutro(dialogo);
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return;
                }
            ADD_FAILURE() << "no item " << item.toStdString();
            menu->close();
        });
        QTest::mouseClick(form->B_Filtros, Qt::LeftButton);
        volta(form.get());
    }

    void digitaFiltros()
    {
        digita(form->edLinha, "10");
        digita(form->EdtProduto, "100");
        marca(form->chkMiudos);
        form->cmbQuebra->setCurrentIndex(4);
        marca(form->rgTipoRelatorio->item(0));
    }

    void confereFiltros()
    {
        auto &f = *form;
        EXPECT_EQ(f.edLinha->text(), "10");
        EXPECT_EQ(f.lblLinha->text(), "BOVINOS"); // the exit handling described it
        EXPECT_EQ(f.EdtProduto->text(), "100");
        EXPECT_EQ(f.Label8->text(), "PICANHA");
        EXPECT_FALSE(f.chkMiudos->isChecked());
        EXPECT_TRUE(f.chkTendal->isChecked());
        EXPECT_EQ(f.cmbQuebra->currentIndex(), 4);
        EXPECT_EQ(f.tipoRelatorio(), 0);
        EXPECT_TRUE(f.chkAgruparEnderecadas->isEnabled()); // "Analítico" outside 14
    }
};

TEST_F(FiltrosEst03, EveryWayOfClosingKeepsTheFiltersForTheNextOpening)
{
    const std::pair<const char *, std::function<void(stock::TF_REstoqueGeral &)>> fechos[] = {
        {"Escape", [](stock::TF_REstoqueGeral &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Sair", [](stock::TF_REstoqueGeral &f) { QTest::mouseClick(f.B_Sair, Qt::LeftButton); }},
        {"window close", [](stock::TF_REstoqueGeral &f) { f.close(); }},
    };
    for (const auto &[nome, fecha] : fechos) {
        SCOPED_TRACE(nome);
        filtros().salvaUltimos({});
        digitaFiltros();
        fecha(*form);
        EXPECT_FALSE(form->isVisible());
        reabre();
        // The form opens with its defaults and offers the filters.
        EXPECT_EQ(form->edLinha->text(), "0");
        EXPECT_EQ(form->cmbQuebra->currentIndex(), 0);
        ASSERT_TRUE(form->B_Restaura->isVisible());
        QTest::mouseClick(form->B_Restaura, Qt::LeftButton);
        confereFiltros();
        EXPECT_FALSE(form->B_Restaura->isVisible());
        EXPECT_TRUE(mensagens.empty());
        EXPECT_TRUE(erros.empty());
        reabre();
    }
}

// A second Escape right after the reopening (nothing typed) must not
// replace the filters kept by the first.
TEST_F(FiltrosEst03, ClosingAnUntouchedFormKeepsTheEntryThereWas)
{
    digitaFiltros();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    reabre();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    reabre();
    ASSERT_TRUE(form->B_Restaura->isVisible());
    QTest::mouseClick(form->B_Restaura, Qt::LeftButton);
    confereFiltros();
}

TEST_F(FiltrosEst03, TheLastRunsFiltersAreKept)
{
    digita(form->edLinha, "20");
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        if (reportframe::F_Preview && reportframe::F_Preview->isVisible() &&
            !reportframe::F_Preview->ppViewer1->isGenerating())
            reportframe::F_Preview->close();
    });
    fecha.start(20);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    fecha.stop();
    const auto ultimos = filtros().ultimos();
    ASSERT_TRUE(ultimos);
    const auto linha = std::find_if(ultimos->begin(), ultimos->end(),
                                    [](const auto &p) { return p.first == "edLinha"; });
    ASSERT_NE(linha, ultimos->end());
    EXPECT_EQ(linha->second, "20");
    reabre();
    QTest::mouseClick(form->B_Restaura, Qt::LeftButton);
    EXPECT_EQ(form->lblLinha->text(), "SUINOS");
}

TEST_F(FiltrosEst03, FiltersSavedByNameComeBackThroughTheExitHandling)
{
    digitaFiltros();
    menuFiltros(QString::fromUtf8("&Salvar filtros..."), [](QDialog &d) {
        auto *nome = d.findChild<QLineEdit *>();
        ASSERT_TRUE(nome);
        QTest::keyClicks(nome, QStringLiteral("Picanha / corte"));
        QTest::keyClick(nome, Qt::Key_Return);
    });
    EXPECT_EQ(filtros().nomes(), QStringList{QStringLiteral("Picanha / corte")});

    reabre();
    menuFiltros(QStringLiteral("Picanha / corte"));
    confereFiltros();
    EXPECT_TRUE(mensagens.empty());

    // A saved product that no longer exists: the product field's own
    // message, and the field as its exit handling leaves it.
    stock::EstadoPainel antigo = *filtros().le(QStringLiteral("Picanha / corte"));
    for (auto &[campo, valor] : antigo)
        if (campo == "EdtProduto")
            valor = "999";
    filtros().salva("Antigo", antigo);
    reabre();
    menuFiltros("Antigo");
    EXPECT_EQ(textos(),
              std::vector<std::string>{
                  "Produto não encontrado para esta linha ou não cadastrado no sistema!"});
    EXPECT_EQ(form->EdtProduto->text(), "0");
    EXPECT_EQ(form->lblLinha->text(), "BOVINOS");

    // Deleted from the menu.
    reabre();
    QTimer::singleShot(0, [] {
        QMenu *menu = menuAberto();
        ASSERT_TRUE(menu);
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == "&Excluir")
                for (QAction *b : a->menu()->actions())
                    if (b->text() == "Antigo")
                        b->trigger();
        menu->close();
    });
    QTest::mouseClick(form->B_Filtros, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(filtros().nomes(), QStringList{QStringLiteral("Picanha / corte")});
}

// Entries belong to a user and a company.
TEST_F(FiltrosEst03, EntriesArePerUserAndCompany)
{
    const QString arquivo = reportframe::arquivoPreferencias();
    ASSERT_FALSE(arquivo.isEmpty());
    stock::FiltrosSalvos empresa1(arquivo, 7), empresa2(arquivo, 8);
    stock::FiltrosSalvos outroUsuario(arquivo + ".outro", 7);
    empresa1.salva("A", {{"edLinha", "10"}});
    EXPECT_EQ(empresa1.nomes(), QStringList{"A"});
    EXPECT_TRUE(empresa2.nomes().isEmpty());
    EXPECT_TRUE(outroUsuario.nomes().isEmpty());
    EXPECT_TRUE(arquivo.endsWith("/users/orven.ini")) << arquivo.toStdString();
    EXPECT_EQ(
        QString::fromStdString(orven::settings::userFilePath("../Ana Maria")).section('/', -1),
        ".._ana_maria.ini");
}

// A preferences file damaged at its start (the NUL bytes a crash leaves,
// bytes no editor writes) is moved aside and said so, the presets that
// still read are kept, and the next save keeps them too.
TEST_F(FiltrosEst03, ADamagedFileIsKeptAsideWithTheUserToldAndItsReadablePresetsStay)
{
    const QString arquivo = reportframe::arquivoPreferencias();
    const QFileInfo info(arquivo);
    const QByteArray estragos[] = {QByteArray(64, '\0') + "\n",
                                   QByteArray("\x8f\x01\xfe lixo sem igual\n")};
    for (const QByteArray &estrago : estragos) {
        SCOPED_TRACE(estrago.toHex().left(16).toStdString());
        QFile::remove(arquivo);
        for (const QFileInfo &velho : info.dir().entryInfoList({info.fileName() + ".damaged-*"}))
            QFile::remove(velho.filePath());
        filtros().salva("A", {{"edLinha", "10"}});
        filtros().salva("B", {{"edLinha", "20"}});
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray danificado = estrago + f.readAll();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(danificado);
        f.close();
        mensagens.clear();

        EXPECT_EQ(filtros().nomes(), (QStringList{"A", "B"}));
        const QFileInfoList guardados =
            info.dir().entryInfoList({info.fileName() + ".damaged-*"});
        ASSERT_EQ(guardados.size(), 1);
        QFile guardado(guardados[0].filePath());
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
        EXPECT_EQ(guardado.readAll(), danificado);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_TRUE(mensagens[0].text.contains("estava danificado"));
        EXPECT_TRUE(mensagens[0].text.contains(QDir::toNativeSeparators(guardados[0].filePath())));

        filtros().salva("C", {{"edLinha", "30"}});
        EXPECT_EQ(filtros().nomes(), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(mensagens.size(), 1u); // said once
    }
}

// A save the file system refuses says which file and why.
TEST_F(FiltrosEst03, ASaveThatCannotBeWrittenSaysWhy)
{
    const QString longo = reportframe::arquivoPreferencias() + QString(300, 'x') + ".ini";
    stock::FiltrosSalvos filtros(longo, 1);
    try {
        filtros.salva("A", {{"edLinha", "10"}});
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("o nome do arquivo é longo demais"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace

} // namespace painel_test
