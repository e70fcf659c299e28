#!/usr/bin/env python3
# The reference pages of bench_report_engine drawn with ReportLab, placed as
# the engine's layout places them: A4 with 6.35 mm margins; a 25 mm header
# (title, rule, "Empresa:" row, "Etiquetas"); four columns, each with its
# column header and 75 box rows of 3.3 mm (production date, "-", box
# number) in Helvetica 7 pt; a 6 mm footer with "Pag.: n de m". The page
# count m is drawn once, into a form every page shows, so memory stays flat.
#
#   reportlab_boxes.py PAGES OUT.pdf
# Prints one line: pages=N rows=N seconds=S peak_kb=K cpu=S (user + system)
import datetime
import resource
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

COLUMNS = 4
ROWS = 75
MARGIN = 6.35 * mm
HEADER = 25 * mm
COLUMN_HEADER = 4 * mm
ROW = 3.3 * mm
FOOTER = 6 * mm


def draw(pages, path):
    width, height = A4
    c = canvas.Canvas(path, pagesize=A4)
    c.setTitle("bench_report_engine")
    base = datetime.date(2026, 11, 1)
    # The data as a query hands it over: dates already as texts.
    dates = [(base + datetime.timedelta(days=d)).strftime("%d/%m/%Y") for d in range(28)]
    box = 0
    left = MARGIN
    right = width - MARGIN
    column_width = (right - left) / COLUMNS
    top = height - MARGIN
    footer_top = MARGIN + FOOTER
    for page in range(1, pages + 1):
        c.setFont("Helvetica-Bold", 14)
        c.drawRightString(right, top - 6 * mm, "Estoque Físico por Linha de Produto (Analítico)")
        c.setLineWidth(0.2 * mm)
        c.line(left, top - 8.5 * mm, right, top - 8.5 * mm)
        c.setFont("Helvetica-Oblique", 8)
        c.drawRightString(left + 24.6 * mm, top - 13.5 * mm, "Empresa:")
        c.setFont("Helvetica", 8)
        c.drawString(left + 25.4 * mm, top - 13.5 * mm, "( 1 ) - FRIGORÍFICO EXEMPLO LTDA")
        c.setFont("Helvetica-Bold", 7)
        c.drawString(left + 2.4 * mm, top - 21 * mm, "Etiquetas")
        c.setFont("Helvetica", 7)
        body = top - HEADER
        for col in range(COLUMNS):
            x = left + col * column_width
            c.drawString(x + 2.4 * mm, body - 3 * mm, "Produção")
            c.drawString(x + 23.5 * mm, body - 3 * mm, "Etiqueta")
            y = body - COLUMN_HEADER - 2.5 * mm
            for row in range(ROWS):
                box += 1
                c.drawString(x + 2.4 * mm, y, dates[box % 28])
                c.drawCentredString(x + 21.9 * mm, y, "-")
                c.drawString(x + 23.5 * mm, y, str(100000000 + box))
                y -= ROW
        c.line(left, footer_top - 0.5 * mm, right, footer_top - 0.5 * mm)
        c.setFont("Helvetica", 8)
        c.drawString(left + 2.4 * mm, footer_top - 4.5 * mm, "CALVENOR Software")
        c.drawRightString(right - 8 * mm, footer_top - 4.5 * mm, "Pag.: %d de " % page)
        c.doForm("pageCount")
        c.showPage()
    c.beginForm("pageCount")
    c.setFont("Helvetica", 8)
    c.drawString(right - 7.5 * mm, footer_top - 4.5 * mm, str(pages))
    c.endForm()
    c.save()
    return box


def main():
    pages = int(sys.argv[1])
    path = sys.argv[2]
    before = resource.getrusage(resource.RUSAGE_SELF)
    start = time.perf_counter()
    rows = draw(pages, path)
    seconds = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_SELF)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    print("pages=%d rows=%d seconds=%.3f peak_kb=%d cpu=%.3f"
          % (pages, rows, seconds, after.ru_maxrss, cpu))


if __name__ == "__main__":
    main()
