#!/usr/bin/env python3
# The reference pages of bench_report_engine drawn with ReportLab: A4, a
# header with title and filter lines, four columns of 75 box rows per page
# (production date, "-", box number) in Helvetica 7 pt, and the footer
# "Pag.: n de m". The page count m is drawn once, into a form that every
# page shows, so memory stays flat as ReportLab itself recommends.
#
#   reportlab_boxes.py PAGES OUT.pdf
# Prints one line: pages=N rows=N seconds=S peak_kb=K
import datetime
import resource
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

COLUMNS = 4
ROWS = 75


def draw(pages, path):
    width, height = A4
    c = canvas.Canvas(path, pagesize=A4)
    c.setTitle("bench_report_engine")
    base = datetime.date(2026, 11, 1)
    # The data as a query hands it over: dates already as texts.
    dates = [(base + datetime.timedelta(days=d)).strftime("%d/%m/%Y") for d in range(28)]
    box = 0
    left = 6.35 * mm
    column_width = (width - 2 * left) / COLUMNS
    for page in range(1, pages + 1):
        c.setFont("Helvetica-Bold", 14)
        c.drawRightString(width - left, height - 18 * mm, "Estoque Físico por Linha de Produto (Analítico)")
        c.setLineWidth(0.2 * mm)
        c.line(left, height - 20 * mm, width - left, height - 20 * mm)
        c.setFont("Helvetica-Oblique", 8)
        c.drawRightString(left + 24.6 * mm, height - 24 * mm, "Empresa:")
        c.setFont("Helvetica", 8)
        c.drawString(left + 25.4 * mm, height - 24 * mm, "( 1 ) - FRIGORÍFICO EXEMPLO LTDA")
        c.setFont("Helvetica-Bold", 7)
        c.drawString(left + 2.4 * mm, height - 30 * mm, "Etiquetas")
        top = height - 34 * mm
        for col in range(COLUMNS):
            x = left + col * column_width
            c.setFont("Helvetica", 7)
            c.drawString(x + 2.4 * mm, top, "Produção")
            c.drawString(x + 23.5 * mm, top, "Etiqueta")
            y = top - 4.8 * mm
            for row in range(ROWS):
                box += 1
                c.drawString(x + 2.4 * mm, y, dates[box % 28])
                c.drawCentredString(x + 21.9 * mm, y, "-")
                c.drawString(x + 23.5 * mm, y, str(100000000 + box))
                y -= 3.4 * mm
        c.line(left, 11.15 * mm, width - left, 11.15 * mm)
        c.setFont("Helvetica", 8)
        c.drawString(left + 2.4 * mm, 8 * mm, "CALVENOR Software")
        label = "Pag.: %d de " % page
        right = width - left - 8 * mm
        c.drawRightString(right, 8 * mm, label)
        c.doForm("pageCount")
        c.showPage()
    c.beginForm("pageCount")
    c.setFont("Helvetica", 8)
    c.drawString(width - left - 8 * mm, 8 * mm, str(pages))
    c.endForm()
    c.save()
    return box


def main():
    pages = int(sys.argv[1])
    path = sys.argv[2]
    start = time.perf_counter()
    rows = draw(pages, path)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("pages=%d rows=%d seconds=%.3f peak_kb=%d" % (pages, rows, seconds, peak))


if __name__ == "__main__":
    main()
