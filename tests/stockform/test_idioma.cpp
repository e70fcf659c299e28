// One language on the screen: with language 2 (Spanish) or 3 (English)
// every text a person reads in the EST03 form, a lookup, the panel's
// messages, the preview, its export dialog, the wait window and Qt's own
// file, print and input dialogs is in that language, with no Portuguese
// word left; language 1 is the Portuguese of the texts as written; and a
// printed report keeps its Portuguese texts in every language. The same
// walks save pictures of the screens (ORVEN_SCREENSHOT_DIR, when set, keeps
// them: scripts/language-screens.sh).
#include "painel_test_util.h"
#include "textos_tela.h"

#include "../scratch_dir.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/report/page_viewer.h"
#include "platform/report/report.h"
#include "reportframe/espera_relatorio.h"
#include "reportframe/preferencias_usuario.h"
#include "reportframe/tf_preview.h"
#include "reportframe/tf_relatorio_exportar.h"
#include "stock/filtros_salvos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <map>
#include <set>

namespace painel_test {

namespace {

using test_support::comPalavras;
using test_support::iguais;
using test_support::textosDaTela;
using test_support::TextoTela;

QString u(const char *s) { return QString::fromUtf8(s); }

std::set<QString> conjunto(std::initializer_list<const char *> textos)
{
    std::set<QString> out;
    for (const char *t : textos)
        out.insert(u(t));
    return out;
}

// The words of a text given with blanks between them.
std::set<QString> palavrasDe(const char *texto)
{
    const QStringList lista = u(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {lista.begin(), lista.end()};
}

// Portuguese words of these screens that are no Spanish words.
const std::set<QString> &soPortugues()
{
    static const std::set<QString> palavras = palavrasDe(
        "relatório relatorio visualiza visualização sair fechar janela tela paginação próxima "
        "primeira largura inteira tamanho pesquisa pesquisar cancela maiúsculas idêntico "
        "iniciado finalizado contendo um uma não sem câmara câmaras almoxarifado linha produto "
        "conservação dias espécie movimento embalagem abate somente caixas disponíveis venda "
        "produção quebra endereço rua coluna nível opção ordem alfabética endereçadas descrição "
        "selecionar inverter seleção ativos inativos arquivo salvar caminho planilha concluída "
        "processo concluído advertência gerando gravando imprimindo linhas aguardando banco "
        "dados em com ou à detalhes excluir já existem deseja substituí nome desossa miúdos "
        "exibir vídeo mensagem razão sequência atenção estoque sub classificação "
        "rastreabilidade validade família separação");
    return palavras;
}

// ... and the Portuguese words that Spanish shares, no English words.
const std::set<QString> &tambemEspanhol()
{
    static const std::set<QString> palavras = palavrasDe(
        "empresa contrato código página exportar imprime imprimir cancelar localizar localiza "
        "todas todos tipo lote analítico sintético listar lista anterior filtros agrupar de da "
        "por para formato apto tendal salir ver grupo vez última últimos envia físico acabado "
        "número nomenclatura restaura recuperar informe etiquetas bloqueada bloqueadas");
    return palavras;
}

std::set<QString> proibidas(int idioma)
{
    std::set<QString> p = soPortugues();
    if (idioma == 2)
        p.insert(u("data")); // an English word too
    if (idioma == 3)
        p.insert(tambemEspanhol().begin(), tambemEspanhol().end());
    return p;
}

// Texts that are the same in Portuguese and in the language (names, codes
// and the words the two languages share), given with "|" between them.
std::set<QString> podemFicar(int idioma)
{
    QString textos = u("Zoom|Excel|PDF|...|%|10%|25%|50%|75%|100%|150%|=|<|<=|>|>=|<>|Id");
    if (idioma == 2)
        textos += u("|Empresa|Contrato|Tendal|Analítico|Sintético|Apto|Listar|&Imprime|Imprime|"
                    "E&xportar|Exportar|&Envia|Formato|Cancelar|<Todas>|<Todos>| <Todas>|"
                    "  <Todas>|  <Todos>|Página anterior|Última página|&Gráfico|Mi&núsculas|"
                    "&Localizar|Localizar|Documento|Código|&No|&Filtros|Lote|a|por Contrato");
    const QStringList lista = textos.split(QLatin1Char('|'));
    return {lista.begin(), lista.end()};
}

// The English words Qt's own dialogs show when not translated.
const std::set<QString> &inglesDoQt()
{
    static const std::set<QString> palavras =
        palavrasDe("cancel save file files name look print printer close properties options "
                   "copies location type output detail view back forward parent directory folder "
                   "create new");
    return palavras;
}

// A window and the window over it as the screen shows them.
QImage juntas(QWidget *fundo, QWidget *frente)
{
    const QRect a(fundo->mapToGlobal(QPoint(0, 0)), fundo->size());
    const QRect b(frente->mapToGlobal(QPoint(0, 0)), frente->size());
    const QRect tudo = a.united(b);
    QImage img(tudo.size(), QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    p.drawPixmap(a.topLeft() - tudo.topLeft(), fundo->grab());
    p.setPen(Qt::black);
    p.drawPixmap(b.topLeft() - tudo.topLeft(), frente->grab());
    p.drawRect(QRect(b.topLeft() - tudo.topLeft(), b.size()).adjusted(0, 0, -1, -1));
    return img;
}

void salva(const QImage &img, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ORVEN_SCREENSHOT_DIR");
    QString caminho = orven::test::scratchPath(nome);
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        caminho = QDir(pasta).filePath(nome);
    }
    EXPECT_FALSE(img.isNull()) << nome.toStdString();
    EXPECT_TRUE(img.save(caminho)) << caminho.toStdString();
}

std::string junta(const std::vector<std::string> &linhas)
{
    std::string s;
    for (const std::string &l : linhas)
        s += "\n  " + l;
    return s;
}

// What one language shows: the walks of each window and the messages.
struct Tela {
    std::vector<TextoTela> formulario, pesquisa, entrada, previa, exportar, arquivo, impressao;
    QString status, esperaTexto, esperaBotao;
    std::vector<ui::MessageRequest> mensagens;
};

class IdiomaEst03 : public PainelEst03 {
protected:
    void SetUp() override
    {
        PainelEst03::SetUp();
        db.fixture.box({.product = 1, .weight = 12.5, .warehouse = 5, .boxNumber = 4242});
        db.fixture.box({.product = 2, .weight = 7.25, .warehouse = 5, .boxNumber = 4343});
    }
    void TearDown() override
    {
        // Back to 1 while the form lives: the message boxes' and the
        // engine's texts are the process's, set by the form's translator.
        idioma.setActiveLanguage(1);
        PainelEst03::TearDown();
    }

    // The form as the host opens it after choosing the language.
    void abreNoIdioma(int n)
    {
        form.reset();
        idioma.setActiveLanguage(n);
        form = std::make_unique<stock::TF_REstoqueGeral>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Visualiza; steps run on the preview once its pages are made.
    void naPrevia(std::function<void(reportframe::TF_Preview &)> passos)
    {
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            reportframe::TF_Preview *p = reportframe::F_Preview;
            if (!p || !p->isVisible() || p->ppViewer1->isGenerating() ||
                p->ppViewer1->pageCount() == 0)
                return;
            espera.stop();
            passos(*p);
            p->close();
        });
        espera.start(20);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        espera.stop();
    }

    lang::LanguageDispatcher idioma{{"Portuguese", "Spanish", "English"}};
};

TEST_F(IdiomaEst03, TheFormALookupAndThePanelsMessagesSpeakTheChosenLanguage)
{
    std::map<int, Tela> telas;
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        abreNoIdioma(n);
        Tela &t = telas[n];
        t.formulario = textosDaTela(form.get());

        // A lookup, opened with F3 in the line field, over the form.
        form->edLinha->setFocus(Qt::MouseFocusReason);
        quandoAbrir([&](QDialog &d) {
            t.pesquisa = textosDaTela(&d);
            salva(juntas(form.get(), &d), QStringLiteral("idioma%1-painel-pesquisa.png").arg(n));
        });
        key(Qt::Key_F3);
        volta(form.get());

        // A refusal of the panel, with a caption of its own: a warehouse
        // of another company.
        mensagens.clear();
        digita(form->edt_empresa, "1");
        digita(form->Edt_Almoxarifado, "6");
        digita(form->Edt_Almoxarifado, "5");
        // A confirmation: saving filters under a name already saved, through
        // Qt's input dialog.
        stock::FiltrosSalvos(reportframe::arquivoPreferencias(), 1).salva("A", {});
        QTimer::singleShot(0, [&] {
            QMenu *menu = menuAberto();
            if (!menu) {
                ADD_FAILURE() << "the menu did not open";
                return;
            }
            quandoAbrirOutro([&](QDialog &d) {
                t.entrada = textosDaTela(&d);
                auto *nome = d.findChild<QLineEdit *>();
                ASSERT_TRUE(nome);
                QTest::keyClicks(nome, QStringLiteral("A"));
                QTest::keyClick(nome, Qt::Key_Return);
            });
            QAction *salvar = menu->actions().value(0); // "&Salvar filtros..."
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(salvar).center());
        });
        QTest::mouseClick(form->B_Filtros, Qt::LeftButton);
        volta(form.get());
        t.mensagens = mensagens;
        ASSERT_EQ(t.mensagens.size(), 2u);
        EXPECT_EQ(t.mensagens[1].kind, ui::MsgKind::Confirmation);
    }

    // Language 1: the Portuguese texts as written.
    const Tela &pt = telas[1];
    auto tem = [](const std::vector<TextoTela> &textos, const char *texto) {
        return std::any_of(textos.begin(), textos.end(),
                           [&](const TextoTela &t) { return t.texto == u(texto); });
    };
    EXPECT_TRUE(tem(pt.formulario, "EST03 - Estoque Físico de Produto Acabado"));
    EXPECT_TRUE(tem(pt.formulario, "<Todas>"));
    EXPECT_TRUE(tem(pt.formulario, "&Visualiza"));
    EXPECT_TRUE(tem(pt.pesquisa, "Pesquisa "));
    EXPECT_TRUE(tem(pt.pesquisa, "&Cancela"));
    EXPECT_EQ(pt.mensagens[0].text, u("Almoxarifado não localizado!"));
    EXPECT_EQ(pt.mensagens[0].caption, u("..:: Atenção ::.."));
    EXPECT_EQ(pt.mensagens[1].caption, "Confirm");
    EXPECT_EQ(pt.mensagens[1].buttonTexts, (std::vector<QString>{"&Yes", "&No"}));
    EXPECT_EQ(pt.mensagens[1].text,
              u("Já existem filtros salvos com o nome \"A\". Deseja substituí-los?"));

    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        const Tela &t = telas[n];
        const auto proibida = proibidas(n);
        for (const auto *walk : {&t.formulario, &t.pesquisa, &t.entrada}) {
            EXPECT_TRUE(comPalavras(*walk, proibida).empty())
                << junta(comPalavras(*walk, proibida));
            EXPECT_GT(walk->size(), 3u);
        }
        EXPECT_TRUE(iguais(pt.formulario, t.formulario, podemFicar(n)).empty())
            << junta(iguais(pt.formulario, t.formulario, podemFicar(n)));
        EXPECT_TRUE(iguais(pt.pesquisa, t.pesquisa, podemFicar(n)).empty())
            << junta(iguais(pt.pesquisa, t.pesquisa, podemFicar(n)));
        // Qt's input dialog: its buttons in the language too.
        EXPECT_TRUE(comPalavras(t.entrada, n == 2 ? inglesDoQt() : std::set<QString>{}).empty())
            << junta(comPalavras(t.entrada, inglesDoQt()));
        for (size_t i = 0; i < t.mensagens.size(); ++i) {
            const ui::MessageRequest &m = t.mensagens[i];
            std::vector<TextoTela> textos{{"caption", m.caption}, {"text", m.text}};
            for (const QString &b : m.buttonTexts)
                textos.push_back({"button", b});
            EXPECT_TRUE(comPalavras(textos, proibida).empty())
                << junta(comPalavras(textos, proibida));
            EXPECT_NE(m.text, pt.mensagens[i].text);
            // (The kinds' captions of language 1 are the platform's English.)
            if (n == 2 || m.kind == ui::MsgKind::Warning) {
                EXPECT_NE(m.caption, pt.mensagens[i].caption);
            }
        }
    }
    EXPECT_EQ(telas[2].mensagens[1].caption, "Confirmar");
    EXPECT_EQ(telas[2].mensagens[1].buttonTexts, (std::vector<QString>{u("&Sí"), "&No"}));
}

TEST_F(IdiomaEst03, ThePreviewItsExportAndQtsDialogsSpeakTheChosenLanguage)
{
    std::map<int, Tela> telas;
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        abreNoIdioma(n);
        Tela &t = telas[n];
        t.impressao = textosDaTela(form->PrintDialog1());
        naPrevia([&](reportframe::TF_Preview &p) {
            t.previa = textosDaTela(&p);
            t.status = p.L_Status->text();
            salva(p.grab().toImage(), QStringLiteral("idioma%1-previa.png").arg(n));
            quandoAbrirOutro([&](QDialog &d) {
                auto *e = dynamic_cast<reportframe::TF_RelatorioExportar *>(&d);
                ASSERT_TRUE(e);
                t.exportar = textosDaTela(e);
                QFileDialog *arquivo = e->SaveDialog1();
                arquivo->setOption(QFileDialog::DontUseNativeDialog);
                t.arquivo = textosDaTela(arquivo);
            });
            QTest::mouseClick(p.B_Exportar, Qt::LeftButton);
        });
        volta(form.get());
    }
    EXPECT_TRUE(erros.empty()) << erros.front();

    const Tela &pt = telas[1];
    auto tem = [](const std::vector<TextoTela> &textos, const char *texto) {
        return std::any_of(textos.begin(), textos.end(),
                           [&](const TextoTela &t) { return t.texto == u(texto); });
    };
    EXPECT_TRUE(tem(pt.previa, "Visualização"));
    EXPECT_TRUE(tem(pt.previa, "Largura da Página"));
    EXPECT_TRUE(pt.status.startsWith(u("Página 1 de "))) << pt.status.toStdString();
    EXPECT_TRUE(tem(pt.exportar, "Caminho"));
    EXPECT_TRUE(tem(pt.arquivo, "Cancel")) << junta(comPalavras(pt.arquivo, {})); // Qt's English
    EXPECT_TRUE(tem(telas[3].previa, "Preview"));
    EXPECT_TRUE(telas[3].status.startsWith("Page 1 of ")) << telas[3].status.toStdString();
    EXPECT_TRUE(telas[2].status.startsWith(u("Página 1 de ")));
    EXPECT_TRUE(tem(telas[2].arquivo, "Cancelar"));
    EXPECT_TRUE(tem(telas[2].impressao, "Im&primir"));
    EXPECT_TRUE(tem(telas[2].impressao, "Impresora"));

    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        const Tela &t = telas[n];
        const auto proibida = proibidas(n);
        for (const auto *walk : {&t.previa, &t.exportar, &t.arquivo, &t.impressao}) {
            EXPECT_TRUE(comPalavras(*walk, proibida).empty())
                << junta(comPalavras(*walk, proibida));
            EXPECT_GT(walk->size(), 3u);
        }
        EXPECT_TRUE(comPalavras({{"status", t.status}}, proibida).empty())
            << t.status.toStdString();
        // (The status line, "Página 1 de 1" in Spanish too, is checked above.)
        auto semStatus = [](std::vector<TextoTela> textos) {
            std::erase_if(textos, [](const TextoTela &x) { return x.onde.startsWith("L_Status"); });
            return textos;
        };
        EXPECT_TRUE(iguais(semStatus(pt.previa), semStatus(t.previa), podemFicar(n)).empty())
            << junta(iguais(semStatus(pt.previa), semStatus(t.previa), podemFicar(n)));
        EXPECT_TRUE(iguais(pt.exportar, t.exportar, podemFicar(n)).empty())
            << junta(iguais(pt.exportar, t.exportar, podemFicar(n)));
        if (n == 2) { // Qt's own dialogs, in Qt's Spanish
            for (const auto *walk : {&t.arquivo, &t.impressao})
                EXPECT_TRUE(comPalavras(*walk, inglesDoQt()).empty())
                    << junta(comPalavras(*walk, inglesDoQt()));
        }
    }
}

// The wait window of a run, over the form, in each language: its texts
// and a picture.
TEST_F(IdiomaEst03, TheWaitWindowSpeaksTheChosenLanguage)
{
    preparaConsultaLonga();
    std::map<int, Tela> telas;
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        abreNoIdioma(n);
        Tela &t = telas[n];
        QElapsedTimer relogio;
        relogio.start();
        std::function<void()> vigia = [&] {
            QTimer::singleShot(20, [&] {
                auto *janela = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                if (!janela || janela->objectName() != "EsperaRelatorio" || !janela->isVisible() ||
                    relogio.elapsed() < 1200) {
                    if (relogio.elapsed() < 60000)
                        vigia();
                    else // no window: end the endless statement, fail, not hang
                        db::Database::find("Data_Base")->connection().interrupt();
                    return;
                }
                t.esperaTexto = janela->labelText();
                if (auto *botao = janela->findChild<QPushButton *>()) {
                    t.esperaBotao = botao->text();
                    salva(juntas(form.get(), janela), QStringLiteral("idioma%1-espera.png").arg(n));
                    QTest::mouseClick(botao, Qt::LeftButton);
                }
            });
        };
        vigia();
        reportframe::EsperaRelatorio espera(
            form.get(), [] { db::Database::find("Data_Base")->connection().interrupt(); });
        db::Query longa("Data_Base");
        longa.setSql("SELECT COUNT(*) FROM LONGA A, LONGA B, LONGA C");
        EXPECT_THROW(longa.open(), db::DatabaseError);
        espera.termina();
    }
    // The text, then the time gone by (m:ss), however long the wait took.
    const auto espera = [](const QString &texto) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(texto) + " \\d+:\\d\\d"));
    };
    EXPECT_TRUE(espera(u("Aguardando o banco de dados...")).match(telas[1].esperaTexto).hasMatch())
        << telas[1].esperaTexto.toStdString();
    EXPECT_EQ(telas[1].esperaBotao, "Cancelar");
    EXPECT_TRUE(espera(u("Esperando la base de datos...")).match(telas[2].esperaTexto).hasMatch())
        << telas[2].esperaTexto.toStdString();
    EXPECT_EQ(telas[2].esperaBotao, "Cancelar");
    EXPECT_TRUE(espera(u("Waiting for the database...")).match(telas[3].esperaTexto).hasMatch())
        << telas[3].esperaTexto.toStdString();
    EXPECT_EQ(telas[3].esperaBotao, "Cancel");
}

// A printed report is the same in every language: its texts are the
// layouts' Portuguese, and the panel's captions in its header too.
TEST_F(IdiomaEst03, APrintedReportKeepsItsPortugueseTexts)
{
    std::map<int, QString> paginas;
    for (int n : {1, 2, 3}) {
        abreNoIdioma(n);
        marca(form->rgTipoRelatorio->item(0)); // detail: the box lists too
        naPrevia([&](reportframe::TF_Preview &p) {
            QString texto;
            for (const auto &pagina : p.ppViewer1->report()->pages())
                texto += pagina.allText() + QLatin1Char('\n');
            // The clock of the run ("Estoque em: ... 13:52:01", "Emissão
            // ... 13:52") moves on, also past a minute between the runs.
            texto.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?")),
                          QStringLiteral("hh:mm"));
            paginas[n] = texto;
        });
        volta(form.get());
    }
    ASSERT_FALSE(paginas[1].isEmpty());
    EXPECT_TRUE(paginas[1].contains(u("Estoque Físico por Linha de Produto (Analítico)")));
    EXPECT_TRUE(paginas[1].contains(u("<Todas>"))) << paginas[1].toStdString();
    EXPECT_EQ(paginas[2].toStdString(), paginas[1].toStdString());
    EXPECT_EQ(paginas[3].toStdString(), paginas[1].toStdString());
}

// The lookups translate the column titles and fixed rows of the panel's
// lookup queries where they show them: every one has its translation.
TEST(IdiomaPesquisas, EveryColumnTitleAndFixedRowOfTheLookupsIsTranslated)
{
    std::set<QString> titulos, linhas;
    const QDir pasta(QStringLiteral(":/stock/sql/painel"));
    for (const QString &nome : pasta.entryList({QStringLiteral("Pesquisa*.sql")})) {
        QFile arquivo(pasta.filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome.toStdString();
        const QString sql = QString::fromUtf8(arquivo.readAll());
        auto it = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).globalMatch(sql);
        while (it.hasNext())
            titulos.insert(it.next().captured(1));
        it = QRegularExpression(QStringLiteral("'\\s*(<[^']*>)\\s*'")).globalMatch(sql);
        while (it.hasNext())
            linhas.insert(it.next().captured(1));
    }
    ASSERT_GT(titulos.size(), 10u);
    ASSERT_EQ(linhas, conjunto({"<Todas>", "<Todos>", "<Sem Câmara>", "<Sem Contrato>"}));
    for (const char *codigo : {"es", "en"}) {
        QTranslator traducao;
        ASSERT_TRUE(traducao.load(QStringLiteral(":/i18n/orven_") + QLatin1String(codigo)));
        for (const QString &t : titulos)
            EXPECT_FALSE(traducao.translate("LookupColumns", t.toUtf8().constData()).isEmpty())
                << codigo << ": " << t.toStdString();
        for (const QString &t : linhas)
            EXPECT_FALSE(traducao.translate("LookupValues", t.toUtf8().constData()).isEmpty())
                << codigo << ": " << t.toStdString();
    }
}

} // namespace

} // namespace painel_test
