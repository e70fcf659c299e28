// The pipeline over the database layer's query on an in-memory database:
// fields by name as the engine's values, and a detail query reopened with
// the master row bound in the master's before-print handler, listed by the
// sub-report that reads it.
#include "platform/report/query_pipeline.h"

#include "report_fixtures.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

class QueryPipelineTest : public ::testing::Test {
protected:
    orven::db::Connection connection{
        "SQLITE", orven::db::ParameterList({"SERVER NAME=:memory:", "USER NAME=tester"})};
    orven::db::Database database{"Data_Base"};

    void SetUp() override { database.attach(connection.handle()); }

    // Rows written out in the query itself, so the tests need no tables.
    static constexpr const char *kLines =
        "SELECT 1 ID, 'Bovinos' NOME FROM DUAL UNION ALL SELECT 2, 'Miúdos' FROM DUAL";
    static constexpr const char *kBoxes =
        "SELECT 101 NUMERO, 12.5 PESO, TO_DATE('15/12/2026', 'DD/MM/YYYY') DATA_PRODUCAO"
        " FROM DUAL UNION ALL SELECT 102, 0, TO_DATE('16/12/2026', 'DD/MM/YYYY') FROM DUAL"
        " UNION ALL SELECT 201, 9.25, NULL FROM DUAL";
    static constexpr const char *kBoxesOfLine =
        "SELECT 101 NUMERO, 12.5 PESO FROM DUAL WHERE :LINHA = 1"
        " UNION ALL SELECT 102, 0 FROM DUAL WHERE :LINHA = 1"
        " UNION ALL SELECT 201, 9.25 FROM DUAL WHERE :LINHA = 2";
};

TEST_F(QueryPipelineTest, ReadsRowsAndFieldsByName)
{
    orven::db::Query query;
    query.setSql(kBoxes);
    QueryPipeline pipeline(query);
    EXPECT_TRUE(pipeline.eof()) << "a closed query has no rows";
    query.open();
    pipeline.first();
    EXPECT_EQ(pipeline.fieldNames(), (QStringList{"NUMERO", "PESO", "DATA_PRODUCAO"}));
    EXPECT_EQ(pipeline.value("numero").toLongLong(), 101);
    EXPECT_DOUBLE_EQ(pipeline.value("PESO").toDouble(), 12.5);
    EXPECT_EQ(formatValue(pipeline.value("DATA_PRODUCAO"), "dd/mm/yyyy", {}, true), "15/12/2026");
    pipeline.next();
    pipeline.next();
    EXPECT_TRUE(pipeline.value("DATA_PRODUCAO").isNull());
    EXPECT_FALSE(pipeline.value("MISSING").isValid());
    pipeline.next();
    EXPECT_TRUE(pipeline.eof());
}

// A report asks for the same names on every row, and the pipeline keeps
// where each stands: it must follow the query to another list of fields.
TEST_F(QueryPipelineTest, NamesFollowTheQueryToAnotherListOfFields)
{
    orven::db::Query query;
    QueryPipeline pipeline(query);
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("b");
    query.setSql("SELECT 1 A, 2 B FROM DUAL");
    query.open();
    EXPECT_EQ(pipeline.value(a).toInt(), 1);
    EXPECT_EQ(pipeline.value(b).toInt(), 2);
    EXPECT_FALSE(pipeline.value(QStringLiteral("C")).isValid());
    query.close();
    query.setSql("SELECT 3 C, 4 B, 5 A FROM DUAL");
    query.open();
    EXPECT_EQ(pipeline.fieldNames(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(pipeline.value(a).toInt(), 5);
    EXPECT_EQ(pipeline.value(b).toInt(), 4);
    EXPECT_EQ(pipeline.value(QStringLiteral("C")).toInt(), 3);
    for (int i = 0; i < 3; ++i) // a name made afresh for each call
        EXPECT_EQ(pipeline.value(QString("a").toUpper()).toInt(), 5);
    query.close();
    EXPECT_FALSE(pipeline.value(a).isValid());
}

TEST_F(QueryPipelineTest, DetailQueryReopenedPerMasterRowFeedsTheSubReport)
{
    orven::db::Query master;
    master.setSql(kLines);
    master.open();
    orven::db::Query boxes;
    boxes.setSql(kBoxesOfLine);
    QueryPipeline masterPipe(master);
    QueryPipeline boxesPipe(boxes);

    Report report;
    basicLayout(report, &masterPipe, 6.0);
    report.detail().elements.clear();
    report.detail().add(Element::dataText("nome", "NOME", {0, 0, 40, 4}));
    SubReport sub;
    sub.name = "caixas";
    sub.pipeline = &boxesPipe;
    sub.top = 5.0;
    sub.detail.height = 4.0;
    sub.detail.add(Element::dataText("numero", "NUMERO", {5, 0, 20, 4}));
    sub.detail.add(Element::dataText("peso", "PESO", {25, 0, 20, 4}, "#,0.000;-#,0.000")
                       .align(Qt::AlignRight));
    report.detail().addSubReport(std::move(sub));
    int opened = 0;
    report.detail().beforePrint = [&](Band &) {
        boxes.close();
        boxes.setParam("LINHA", orven::db::Value::integer(master.fieldByName("ID").asInteger()));
        boxes.open();
        ++opened;
    };
    report.generate();

    EXPECT_EQ(opened, 2);
    const QString text = report.pages()[0].allText();
    EXPECT_TRUE(text.contains("Bovinos\n101\n12,500\n102\nMiúdos\n201\n9,250"))
        << text.toStdString(); // the zero weight of box 102 prints blank
}

} // namespace
