// Library start-up, the host's hand-over and shut-down.
#include "host/library.h"

#include "data/datamodule_library.h"
#include "data/u_orven.h"
#include "errors/tf_erro.h"
#include "lookup/tf_pesquisaglobal.h"
#include "lookup/tf_pesquisaglobal2.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "platform/db/value.h"
#include "platform/format/format_settings.h"
#include "platform/report/report.h"
#include "platform/ui/message_box.h"
#include "reportframe/preferencias_usuario.h"
#include "stock/tf_restoquegeral.h"

#include <QApplication>
#include <QPointer>

#include <memory>
#include <stdexcept>
#include <vector>

namespace orven::host {

namespace {

std::function<double()> &localClock()
{
    static std::function<double()> clock;
    return clock;
}

std::function<void(stock::TF_REstoqueGeral &)> &beforeModalShow()
{
    static std::function<void(stock::TF_REstoqueGeral &)> hook;
    return hook;
}

// F_REstoqueGeral: the last form created; it is not cleared when freed.
stock::TF_REstoqueGeral *reportForm = nullptr;
// Modeless forms live until the library is unloaded.
std::vector<std::unique_ptr<stock::TF_REstoqueGeral>> &modelessForms()
{
    static std::vector<std::unique_ptr<stock::TF_REstoqueGeral>> forms;
    return forms;
}

} // namespace

void setLocalClock(std::function<double()> clock) { localClock() = std::move(clock); }
void setBeforeModalShow(std::function<void(stock::TF_REstoqueGeral &)> hook)
{
    beforeModalShow() = std::move(hook);
}
stock::TF_REstoqueGeral *currentReportForm() { return reportForm; }

int activeLanguage()
{
    return data::DataModule_Library
               ? data::DataModule_Library->siLangDispatcher_Main.activeLanguage()
               : 1;
}

void libraryLoad()
{
    // The shared dialogs, the error dialog and the database module, in
    // this order (LibExit frees them in the same order).
    if (!lookup::F_PesquisaGlobal)
        lookup::F_PesquisaGlobal = new lookup::TF_PesquisaGlobal();
    if (!lookup::F_PesquisaGlobal2)
        lookup::F_PesquisaGlobal2 = new lookup::TF_PesquisaGlobal2();
    if (!lookup::F_PesquisaGlobal5)
        lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5();
    if (!lookup::F_PesquisaGlobal5Report)
        lookup::F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report();
    if (!errors::F_Erro)
        errors::F_Erro = new errors::TF_Erro();
    if (!data::DataModule_Library)
        data::DataModule_Library = new data::TDataModule_Library();
    format::settings().shortDateFormat = "dd/mm/yyyy";
    reportframe::lembraImpressoraDoUsuario();
}

namespace {
void requireLoaded()
{
    if (!data::DataModule_Library)
        throw std::runtime_error("The report library was loaded without the host's application "
                                 "object, or after LibExit");
}
} // namespace

void dbSync(db::ConnectionHandle handle)
{
    requireLoaded();
    auto &module = *data::DataModule_Library;
    // From here on every error of a library form goes to the error dialog.
    app::Application::instance().setExceptionHandler([](const std::exception &e) {
        if (errors::F_Erro)
            errors::F_Erro->Translate(e);
        else // after LibExit
            ui::messageDlg(QString::fromStdString(e.what()), ui::MsgKind::Error,
                           {ui::MsgButton::OK});
    });
    module.Database1.closeDataSets();
    module.Database1.close();
    module.Database1.attach(handle);
    const std::string params = data::LeParametrosSessao();
    module.Database1.detach();
    module.Database1.params() = db::ParameterList::fromText(params);
    module.Database1.attach(handle);

    int language = 1;
    try {
        language =
            static_cast<int>(format::strToInt(module.Database1.params().valueOr("LANGUAGE", "")));
    } catch (const db::ConversionError &) {
        language = 1;
    }
    // Only 1, 2 and 3 exist; anything else keeps Portuguese.
    module.siLangDispatcher_Main.setActiveLanguage(language >= 1 && language <= 3 ? language : 1);
}

void exFREstoqueGeral(bool modal)
{
    requireLoaded();
    auto form = std::make_unique<stock::TF_REstoqueGeral>();
    reportForm = form.get();
    if (!modal) {
        form->show();
        modelessForms().push_back(std::move(form));
        return;
    }
    const double server = data::DataHoraServidor();
    const double local = localClock() ? localClock()() : db::localNow();
    if (server - 0.125 > local || server + 0.125 < local) {
        ui::messageDlg(
            QCoreApplication::translate(
                "Library", "Data/hora do servidor é muito diferente do computador local."),
            ui::MsgKind::Warning, {ui::MsgButton::OK});
        return; // the form is freed without being shown
    }
    if (beforeModalShow())
        beforeModalShow()(*form);
    form->exec();
}

void libExit()
{
    // The handler is code of this library, which the host unloads next.
    app::Application::instance().setExceptionHandler({});
    report::setPrinterMemory({});
    // In creation order; each global is cleared before its object goes, so
    // a second call finds only nulls.
    delete std::exchange(lookup::F_PesquisaGlobal, nullptr);
    delete std::exchange(lookup::F_PesquisaGlobal2, nullptr);
    delete std::exchange(lookup::F_PesquisaGlobal5, nullptr);
    delete std::exchange(lookup::F_PesquisaGlobal5Report, nullptr);
    delete std::exchange(errors::F_Erro, nullptr);
    delete std::exchange(data::DataModule_Library, nullptr);
}

void libraryUnload()
{
    modelessForms().clear();
    reportForm = nullptr;
}

} // namespace orven::host
