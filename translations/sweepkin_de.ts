<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CleaningModePage</name>
    <message>
        <location filename="../pages/cleaning_mode_page.ui" line="+9"/>
        <source>Sweepkin - Options - (Step 4 of 6)</source>
        <translation>Sweepkin - Optionen - (Schritt 4 von 6)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Mark the kind of files you want to be purged from the desired disk</source>
        <translation>Wählen Sie, wie auf dem gewünschten Laufwerk aufgeräumt werden soll</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+61"/>
        <source>Recycler\*.*, %TEMP%\*.*, %TMP%\*.*</source>
        <translation>Papierkorb\*.*, %TEMP%\*.*, %TMP%\*.*</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>Default files are: Recycler, %TEMP%, %TMP%, cached files, ...</source>
        <translation>Standardorte sind: Papierkorb, %TEMP%, %TMP%, Zwischenspeicher, ...</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+88"/>
        <source>Agressivity level (from lower to higher)</source>
        <translation>Gründlichkeit (von niedrig bis hoch)</translation>
    </message>
    <message>
        <location line="-85"/>
        <source>Agressivity</source>
        <translation>Gründlichkeit</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Report generation</source>
        <translation>Berichterstellung</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Clean Default</source>
        <translation>&amp;Standardorte leeren</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Disable report generation</source>
        <translation>Keinen Bericht erstellen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>D&amp;isabled</source>
        <translation>&amp;Aus</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Create report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Create</source>
        <translation>&amp;Erstellen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Create report and view report</source>
        <translation>Bericht erstellen und anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create and &amp;view</source>
        <translation>Erstellen und a&amp;nzeigen</translation>
    </message>
</context>
<context>
    <name>ClosingPage</name>
    <message>
        <location filename="../pages/closing_page.ui" line="+9"/>
        <source>Sweepkin - Lisence - (Step 6 of 6)</source>
        <translation>Sweepkin - Lizenz - (Schritt 6 von 6)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Lisence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Finish Sweepkin</source>
        <translation>Sweepkin beenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Finish</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <location filename="../pages/closing_page.cpp" line="+12"/>
        <source>Sweepkin is free software under the MIT License.
%1

You may use, copy, modify, merge, publish, distribute, sublicense and sell copies of it, free of charge, provided this copyright notice and the permission notice are kept in all copies or substantial portions of it.

Sweepkin is provided &quot;as is&quot;, without warranty of any kind. In no event shall the authors be liable for any claim, damages or other liability arising from its use.

Questions, bug reports and ideas:
the issue tracker of the Sweepkin project</source>
        <translation>Sweepkin ist freie Software unter der MIT-Lizenz.
%1

Sie dürfen es kostenlos benutzen, kopieren, ändern, zusammenführen, veröffentlichen, verbreiten, unterlizenzieren und verkaufen, sofern dieser Urheberrechtsvermerk und der Erlaubnisvermerk in allen Kopien oder wesentlichen Teilen erhalten bleiben.

Sweepkin wird „wie besehen“ bereitgestellt, ohne jede Gewährleistung. Die Autoren haften in keinem Fall für Ansprüche, Schäden oder andere Haftung aus seiner Nutzung.

Fragen, Fehlerberichte und Ideen:
der Issue-Tracker des Sweepkin-Projekts</translation>
    </message>
</context>
<context>
    <name>ConfigurationPage</name>
    <message>
        <location filename="../pages/configuration_page.ui" line="+9"/>
        <source>Sweepkin - Configuration -</source>
        <translation>Sweepkin - Einstellungen -</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose the options you want to use Sweepkin</source>
        <translation>Wählen Sie, wie Sie Sweepkin benutzen möchten</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+85"/>
        <source>Shows or hides the About screen (Step 1 of 6)</source>
        <translation>Startseite ein-/ausblenden (Schritt 1 von 6)</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Shows or hides the About screen (Step 1 of 6).</source>
        <translation>Startseite ein-/ausblenden (Schritt 1 von 6).</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+76"/>
        <source>Shows or hides the Lisence screen (Step 6 of 6)</source>
        <translation>Lizenzseite ein-/ausblenden (Schritt 6 von 6)</translation>
    </message>
    <message>
        <location line="-73"/>
        <source>Shows or hides the Lisence screen (Step 6 of 6).</source>
        <translation>Lizenzseite ein-/ausblenden (Schritt 6 von 6).</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+70"/>
        <source>Shows or hides the Configuration screen (this one)</source>
        <translation>Einstellungsseite ein-/ausblenden (diese Seite)</translation>
    </message>
    <message>
        <location line="-67"/>
        <source>Shows or hides the Configuration screen (this one).</source>
        <translation>Einstellungsseite ein-/ausblenden (diese Seite).</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+3"/>
        <location line="+58"/>
        <source>Sets Sweepkin for running in a low priority mode (very useful for servers).</source>
        <translation>Lässt Sweepkin mit niedriger Priorität laufen (sehr nützlich auf Servern).</translation>
    </message>
    <message>
        <location line="-44"/>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Show &amp;About screen</source>
        <translation>S&amp;tartseite zeigen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Show &amp;Lisence screen</source>
        <translation>&amp;Lizenzseite zeigen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Show &amp;Configuration screen</source>
        <translation>&amp;Einstellungsseite zeigen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Run in &amp;Server mode</source>
        <translation>Im Ser&amp;vermodus laufen</translation>
    </message>
    <message>
        <location filename="../pages/configuration_page.cpp" line="+22"/>
        <source>If you select not to show the configuration
screen, you showld manually edit the Sweepkin.ini file in your
%1 directory or remove it, in order to change the program
configuration again.

Are you sure you want not to show the configuration screen any more?</source>
        <translation>Wenn Sie die Einstellungsseite nicht mehr zeigen lassen,
müssen Sie die Datei Sweepkin.ini im Ordner %1
von Hand bearbeiten oder löschen, um die Einstellungen
des Programms wieder zu ändern.

Möchten Sie die Einstellungsseite wirklich nicht mehr sehen?</translation>
    </message>
</context>
<context>
    <name>DefaultLocations</name>
    <message>
        <location filename="../engine/cleanup.cpp" line="+104"/>
        <source>it names the root of the drive %1</source>
        <translation>sie nennt die Wurzel des Laufwerks %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it names /</source>
        <translation>sie nennt /</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it names your home folder</source>
        <translation>sie nennt Ihren persönlichen Ordner</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>%1 was not emptied: %2.</source>
        <translation>%1 wurde nicht geleert: %2.</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <location filename="../config/drive_list.cpp" line="+308"/>
        <source>(Unknown)</source>
        <translation>(Unbekannt)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>(Unexistent)</source>
        <translation>(Nicht vorhanden)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(Removeble)</source>
        <translation>(Wechselmedium)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>(Fixed)</source>
        <translation>(Festplatte)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(Network)</source>
        <translation>(Netzwerk)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>(CD-ROM)</source>
        <translation>(CD-ROM)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(RAM-Disk)</source>
        <translation>(RAM-Disk)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Drive %1 %2</source>
        <translation>Laufwerk %1 %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Total: %1 KBytes</source>
        <translation>Gesamt: %1 KByte</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Used: %1 KBytes</source>
        <translation>Belegt: %1 KByte</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Free: %1 KBytes</source>
        <translation>Frei: %1 KByte</translation>
    </message>
</context>
<context>
    <name>DrivePage</name>
    <message>
        <location filename="../pages/drive_page.ui" line="+9"/>
        <source>Sweepkin - Drive - (Step 2 of 6)</source>
        <translation>Sweepkin - Laufwerk - (Schritt 2 von 6)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a drive to clean</source>
        <translation>Wählen Sie das Laufwerk, das aufgeräumt werden soll</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Drive information</source>
        <translation>Angaben zum Laufwerk</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Available drives</source>
        <translation>Verfügbare Laufwerke</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location filename="../pages/drive_page.cpp" line="+85"/>
        <source>No drive was found to clean.
</source>
        <translation>Es wurde kein Laufwerk zum Aufräumen gefunden.
</translation>
    </message>
</context>
<context>
    <name>FileKindsPage</name>
    <message>
        <location filename="../pages/file_kinds_page.ui" line="+9"/>
        <source>Sweepkin - Options - (Step 3 of 6)</source>
        <translation>Sweepkin - Optionen - (Schritt 3 von 6)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Mark the kind of files you want to be purged from the desired disk</source>
        <translation>Wählen Sie die Arten von Dateien, die vom gewünschten Laufwerk entfernt werden sollen</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+73"/>
        <source>Clean *.TMP; *.$$$; ~*.*</source>
        <translation>Entfernt *.TMP; *.$$$; ~*.*</translation>
    </message>
    <message>
        <location line="-70"/>
        <source>Temporary files are files that your system use for a short tyme of period and then they are not used any more.</source>
        <translation>Temporäre Dateien braucht Ihr System nur kurze Zeit, danach werden sie nicht mehr benutzt.</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+64"/>
        <source>Clean *.$$$; *.BAK; *.OLD; *.FTS; *.GID; *:HST; *.LOG; *.*~; Zero byte</source>
        <translation>Entfernt *.$$$; *.BAK; *.OLD; *.FTS; *.GID; *:HST; *.LOG; *.*~; null Byte</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Unneeded files are files that your system needed in the past for a particular task, but that are currently not needed.</source>
        <translation>Unnötige Dateien brauchte Ihr System früher für eine bestimmte Aufgabe, heute aber nicht mehr.</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+55"/>
        <source>Clean *.CAB; *.*_</source>
        <translation>Entfernt *.CAB; *.*_</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Installation files are files that your system needed for the installation of a software, but not needed once it is installled.</source>
        <translation>Installationsdateien brauchte Ihr System, um Software zu installieren; danach nicht mehr.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Clean &amp;Temporary files</source>
        <translation>&amp;Temporäre Dateien entfernen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Clean &amp;Unneeded files</source>
        <translation>&amp;Unnötige Dateien entfernen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Clean &amp;Installation files</source>
        <translation>&amp;Installationsdateien entfernen</translation>
    </message>
    <message>
        <location filename="../pages/file_kinds_page.cpp" line="+37"/>
        <source>If you select to delete your installation
files, you will not be able to reinstall the software using those
files.

Are you sure you want to clean this kind of files?</source>
        <translation>Wenn Sie Ihre Installationsdateien löschen lassen,
können Sie die Software mit diesen Dateien nicht
erneut installieren.

Möchten Sie diese Art von Dateien wirklich entfernen?</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Probably you may want to delete some kind of files
from your system.
</source>
        <translation>Wählen Sie mindestens eine Art von Dateien,
die entfernt werden soll.
</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <location filename="../flow/message_box.h" line="+21"/>
        <source>Sweepkin - Exit -</source>
        <translation>Sweepkin - Beenden -</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sweepkin - Warning -</source>
        <translation>Sweepkin - Warnung -</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sweepkin - Error -</source>
        <translation>Sweepkin - Fehler -</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sweepkin - Cancel -</source>
        <translation>Sweepkin - Abbruch -</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure to exit?</source>
        <translation>Möchten Sie Sweepkin wirklich beenden?</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <location filename="../runner/json_report.cpp" line="+187"/>
        <source>line %1 is longer than a report&apos;s lines</source>
        <translation>Zeile %1 ist länger als jede Zeile eines Berichts</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>cannot be opened: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>is no Sweepkin report this version reads (line 1: %1)</source>
        <translation>ist kein Sweepkin-Bericht, den diese Version lesen kann (Zeile 1: %1)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>cannot be read again: %1</source>
        <translation>kann nicht erneut gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+12"/>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not an entry</source>
        <translation>kein Eintrag</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>the report ends before its end line</source>
        <translation>der Bericht endet vor seiner Schlusszeile</translation>
    </message>
</context>
<context>
    <name>ProcessPage</name>
    <message>
        <location filename="../pages/process_page.ui" line="+9"/>
        <source>Sweepkin - Process - (Step 5 of 6)</source>
        <translation>Sweepkin - Vorgang - (Schritt 5 von 6)</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Process</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../pages/process_page.cpp" line="+50"/>
        <source>As soon as you click on the Clean button, Sweepkin will proceed to clean the selected files from the selected drive</source>
        <translation>Sobald Sie auf „Aufräumen“ klicken, entfernt Sweepkin die gewählten Dateien vom gewählten Laufwerk</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../pages/process_page.cpp" line="-4"/>
        <source>Clean disk</source>
        <translation>Laufwerk aufräumen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../pages/process_page.cpp" line="-1"/>
        <source>&amp;Clean</source>
        <translation>&amp;Aufräumen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Process progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <location filename="../pages/process_page.cpp" line="-32"/>
        <source>Sweepkin is now cleaning files for drive %1

Please, be patient, this could take several minutes</source>
        <translation>Sweepkin räumt jetzt das Laufwerk %1 auf

Bitte haben Sie etwas Geduld, das kann einige Minuten dauern</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>Choose a drive to clean first.
</source>
        <translation>Wählen Sie zuerst ein Laufwerk.
</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel the current process</source>
        <translation>Den laufenden Vorgang abbrechen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Sweepkin cannot open drive %1.
</source>
        <translation>Sweepkin kann das Laufwerk %1 nicht öffnen.
</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <location filename="../engine/file_system.cpp" line="+14"/>
        <source>changed since it was listed</source>
        <translation>seit der Auflistung geändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read-only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>has another name elsewhere</source>
        <translation>hat anderswo noch einen Namen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>belongs to another user</source>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a plain file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not beneath the drive&apos;s root</source>
        <translation>nicht unterhalb der Wurzel des Laufwerks</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no longer of a chosen kind</source>
        <translation>nicht mehr von einer gewählten Art</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
</context>
<context>
    <name>Runner</name>
    <message>
        <location filename="../runner/arguments.cpp" line="+34"/>
        <source>bad value for %1: &apos;%2&apos; (expected %3)</source>
        <translation>ungültiger Wert für %1: &apos;%2&apos; (erwartet: %3)</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>a comma list of temporary, unneeded, installation</source>
        <translation>eine Liste aus temporary, unneeded, installation, durch Kommas getrennt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>0, 1, 2 or 3</source>
        <translation>0, 1, 2 oder 3</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>disabled, create or view</source>
        <translation>disabled, create oder view</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--preview only lists; it cannot go with --level %1</source>
        <translation>--preview listet nur auf; es passt nicht zu --level %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--apply removes; give it --level 1, 2 or 3</source>
        <translation>--apply entfernt; geben Sie dazu --level 1, 2 oder 3 an</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--apply takes the kinds of the listing it applies and empties no default location; leave out --kinds, --default and --no-default</source>
        <translation>--apply nimmt die Arten der Auflistung, die es ausführt, und leert keine Standardorte; lassen Sie --kinds, --default und --no-default weg</translation>
    </message>
    <message>
        <location filename="../runner/arguments.h" line="+16"/>
        <source>usage: sweepkin-run [--drive DIR] [--kinds LIST] [--level 0-3] [--preview]
                    [--default | --no-default] [--report disabled|create|view]
                    [--server] [--quiet] [--json FILE|-] [--apply FILE]
                    [--list-drives] [--mount-table FILE] [--help] [--version]
</source>
        <translation>Aufruf: sweepkin-run [--drive ORDNER] [--kinds LISTE] [--level 0-3] [--preview]
                     [--default | --no-default] [--report disabled|create|view]
                     [--server] [--quiet] [--json DATEI|-] [--apply DATEI]
                     [--list-drives] [--mount-table DATEI] [--help] [--version]
</translation>
    </message>
    <message>
        <location filename="../runner/main.cpp" line="+34"/>
        <source>Removes junk files from one drive, as the Sweepkin wizard does, with the choices
the wizard saved in Sweepkin.ini; each option overrides one of them.

  --drive DIR          the directory to clean, usually a mount point; the walk
                       stays on its file system and the log goes to DIR/Sweepkin.log
  --kinds LIST         comma list of temporary, unneeded, installation
  --level 0-3          0 only lists; 1 and 3 also remove read-only files, 2 does not
  --preview            the same as --level 0
  --default            first empty the trash folders and $TEMP and $TMP
  --no-default         leave them alone
  --report MODE        disabled (log removed after the run), create, or view
                       (opened with xdg-open)
  --server             low priority, yielding the processor as it goes
  --quiet              no progress line on standard error
  --list-drives        print the drive list: index, text and type
  --json FILE          also write the run as JSON Lines to FILE (- for standard
                       output; the summary then goes to standard error)
  --apply FILE         remove exactly the entries that the JSON report of a listing
                       run (--preview --json FILE) lists, each checked again first;
                       needs --level 1-3, takes drive and kinds from the report
  --mount-table FILE   read the drive list from FILE, not /proc/self/mountinfo
  --help, --version

Exit status: 0 finished, 1 cancelled (Ctrl-C), 2 bad arguments, 3 walk incomplete.
</source>
        <translation>Entfernt überflüssige Dateien von einem Laufwerk wie der Sweepkin-Assistent, mit
den Einstellungen, die der Assistent in Sweepkin.ini gespeichert hat; jede Option
ersetzt eine davon.

  --drive ORDNER       der aufzuräumende Ordner, meist ein Einhängepunkt; der
                       Durchlauf bleibt in seinem Dateisystem, das Protokoll geht
                       nach ORDNER/Sweepkin.log
  --kinds LISTE        durch Kommas getrennt: temporary, unneeded, installation
  --level 0-3          0 listet nur auf; 1 und 3 entfernen auch schreibgeschützte
                       Dateien, 2 nicht
  --preview            dasselbe wie --level 0
  --default            zuerst die Papierkörbe sowie $TEMP und $TMP leeren
  --no-default         diese nicht anrühren
  --report MODUS       disabled (Protokoll nach dem Lauf gelöscht), create oder
                       view (mit xdg-open geöffnet)
  --server             niedrige Priorität, gibt den Prozessor laufend frei
  --quiet              keine Fortschrittszeile auf der Standardfehlerausgabe
  --list-drives        die Laufwerksliste ausgeben: Index, Text und Typ
  --json DATEI         den Lauf zusätzlich als JSON Lines in DATEI schreiben (- für
                       die Standardausgabe; die Zusammenfassung geht dann auf die
                       Standardfehlerausgabe)
  --apply DATEI        genau die Einträge entfernen, die der JSON-Bericht eines
                       auflistenden Laufs (--preview --json DATEI) aufführt, jeden
                       zuvor erneut geprüft; braucht --level 1-3, nimmt Laufwerk
                       und Arten aus dem Bericht
  --mount-table DATEI  die Laufwerksliste aus DATEI lesen, nicht aus
                       /proc/self/mountinfo
  --help, --version

Rückgabewert: 0 fertig, 1 abgebrochen (Strg-C), 2 ungültige Argumente,
3 Durchlauf unvollständig.
</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>cannot read the mount table %1: %2</source>
        <translation>die Einhängetabelle %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the mount table %1 is not a regular file</source>
        <translation>die Einhängetabelle %1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>the plan %1 %2</source>
        <translation>der Plan %1 %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the plan %1 is the report of a removing run, not of a listing</source>
        <translation>der Plan %1 ist der Bericht eines entfernenden Laufs, nicht einer Auflistung</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the plan %1 lists drive %2, not %3</source>
        <translation>der Plan %1 nennt das Laufwerk %2, nicht %3</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>no drive to clean: --drive is empty</source>
        <translation>kein Laufwerk zum Aufräumen: --drive ist leer</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>not a directory: %1</source>
        <translation>kein Ordner: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>cannot write the JSON report %1: %2</source>
        <translation>der JSON-Bericht %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 lines of the JSON report could not be written</source>
        <translation>%1 Zeilen des JSON-Berichts konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../runner/saved_choices.cpp" line="+10"/>
        <source>; choose the drive again in the wizard (Next on its drive page saves it) or give one with --drive DIR</source>
        <translation>; wählen Sie das Laufwerk im Assistenten erneut („Weiter“ auf seiner Laufwerksseite speichert es) oder geben Sie eines mit --drive ORDNER an</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>no drive to clean: none saved by the wizard, or the saved one is not in the drive list (--list-drives); give one with --drive DIR</source>
        <translation>kein Laufwerk zum Aufräumen: der Assistent hat keines gespeichert, oder das gespeicherte steht nicht in der Laufwerksliste (--list-drives); geben Sie eines mit --drive ORDNER an</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>the saved drive (entry %1) was saved without its mount point, so it cannot be told from another drive at that place in the list</source>
        <translation>das gespeicherte Laufwerk (Eintrag %1) wurde ohne seinen Einhängepunkt gespeichert und lässt sich daher nicht von einem anderen Laufwerk an dieser Stelle der Liste unterscheiden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>the saved mount point &apos;%1&apos; is not readable</source>
        <translation>der gespeicherte Einhängepunkt &apos;%1&apos; ist nicht lesbar</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the saved drive &apos;%1&apos; is no longer entry %2 of the drive list, which is now &apos;%3&apos; (--list-drives)</source>
        <translation>das gespeicherte Laufwerk &apos;%1&apos; ist nicht mehr Eintrag %2 der Laufwerksliste, das ist jetzt &apos;%3&apos; (--list-drives)</translation>
    </message>
    <message>
        <location filename="../runner/terminal_display.cpp" line="+126"/>
        <source>could not start xdg-open on %1</source>
        <translation>xdg-open konnte für %1 nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../config/settings.cpp" line="+234"/>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <location filename="../engine/summary.cpp" line="+24"/>
        <source>%1 secs</source>
        <translation>%1 Sek.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 mins %2 secs</source>
        <translation>%1 Min. %2 Sek.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Sweepkin has finished the clean-up</source>
        <translation>Sweepkin hat das Aufräumen beendet</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Report on drive %1</source>
        <translation>Bericht über Laufwerk %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Processed Files</source>
        <translation>Bearbeitete Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>KBytes Processed</source>
        <translation>Bearbeitete KByte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cleaned Files</source>
        <translation>Entfernte Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>KBytes Freed</source>
        <translation>Freigegebene KByte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Errors Found</source>
        <translation>Gefundene Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Elapsed Time</source>
        <translation>Benötigte Zeit</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>not examined</source>
        <translation>nicht untersucht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not entered</source>
        <translation>nicht betreten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not removed</source>
        <translation>nicht entfernt</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 entry could not be examined</source>
        <translation>%1 Eintrag konnte nicht untersucht werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries could not be examined</source>
        <translation>%1 Einträge konnten nicht untersucht werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 folder was not entered</source>
        <translation>%1 Ordner wurde nicht betreten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 folders were not entered</source>
        <translation>%1 Ordner wurden nicht betreten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 removal failed</source>
        <translation>%1 Entfernen schlug fehl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 removals failed</source>
        <translation>%1 Entfernungen schlugen fehl</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Not everything could be handled: %1. It was:</source>
        <translation>Nicht alles ließ sich bearbeiten: %1. Es war:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not everything could be handled: %1. The first of them:</source>
        <translation>Nicht alles ließ sich bearbeiten: %1. Die ersten davon:</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The walk was incomplete: more than 4000 folders were waiting to be walked, so part of the drive was not looked at.</source>
        <translation>Der Durchlauf war unvollständig: mehr als 4000 Ordner warteten darauf, durchlaufen zu werden, daher wurde ein Teil des Laufwerks nicht angesehen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The walk was incomplete: memory ran out, so part of the drive was not looked at.</source>
        <translation>Der Durchlauf war unvollständig: der Speicher ging aus, daher wurde ein Teil des Laufwerks nicht angesehen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The walk was incomplete: some folders could not be reached (too deep, or out of resources), so part of the drive was not looked at.</source>
        <translation>Der Durchlauf war unvollständig: einige Ordner waren nicht erreichbar (zu tief oder keine Ressourcen mehr), daher wurde ein Teil des Laufwerks nicht angesehen.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The listing holds %1, %2 KBytes in all; %3 of them is read-only (a level 2 run keeps those).</source>
        <translation>Die Auflistung enthält %1, insgesamt %2 KByte; %3 davon ist schreibgeschützt (ein Lauf mit Stufe 2 behält solche).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The listing holds %1, %2 KBytes in all; %3 of them are read-only (a level 2 run keeps those).</source>
        <translation>Die Auflistung enthält %1, insgesamt %2 KByte; %3 davon sind schreibgeschützt (ein Lauf mit Stufe 2 behält solche).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>KBytes freed as measured on the drive: %1 (the drive counts blocks: sparse files, hard links, files still open, reserved blocks and other programs&apos; writes make this differ from KBytes Freed).</source>
        <translation>Auf dem Laufwerk gemessen freigegebene KByte: %1 (das Laufwerk zählt Blöcke: Dateien mit Lücken, harte Links, noch offene Dateien, reservierte Blöcke und Schreibvorgänge anderer Programme lassen den Wert von „Freigegebene KByte“ abweichen).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 changed since the listing and %2 gone: they were left alone.</source>
        <translation>%1 seit der Auflistung geändert und %2 verschwunden: sie wurden nicht angerührt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 listed entry had</source>
        <translation>%1 aufgeführter Eintrag hatte sich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 listed entries had</source>
        <translation>%1 aufgeführte Einträge hatten sich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 was</source>
        <translation>%1 war</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 were</source>
        <translation>%1 waren</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The plan could not be read to its end (%1); the entries after that point were left alone.</source>
        <translation>Der Plan ließ sich nicht bis zum Ende lesen (%1); die Einträge danach wurden nicht angerührt.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No report log could be created; the run went on without one.</source>
        <translation>Es ließ sich kein Protokoll anlegen; der Lauf ging ohne weiter.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The report log could not be created at the root of the drive; it is at %1</source>
        <translation>Das Protokoll ließ sich nicht in der Wurzel des Laufwerks anlegen; es liegt unter %1</translation>
    </message>
    <message>
        <location filename="../engine/summary.h" line="+17"/>
        <source>Clean-up cancelled at the user request
</source>
        <translation>Aufräumen auf Wunsch des Benutzers abgebrochen
</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../pages/welcome_page.ui" line="+9"/>
        <source>Sweepkin - About - (Step 1 of 6)</source>
        <translation>Sweepkin - Willkommen - (Schritt 1 von 6)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Internal information</source>
        <translation>Interne Angaben</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>About</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Exit Sweepkin</source>
        <translation>Sweepkin beenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location filename="../pages/welcome_page.cpp" line="+13"/>
        <source>Welcome to Sweepkin Version %1!

Sweepkin is a software specially designed to help you in the task of mantaining your hard disk.

It has the ability to easily remove your temporary, not needed, and installation files

Next you will be asked for the drive to clean and for the options you want to use.

We encourage you to run Sweepkin at least once a week in order to keep fine your system performance and avoid the degradation that represents the excess of unneded files in your hard disk</source>
        <translation>Willkommen bei Sweepkin Version %1!

Sweepkin ist ein Programm, das Ihnen hilft, Ihre Festplatte in Ordnung zu halten.

Es entfernt mühelos temporäre, unnötige und Installationsdateien.

Als Nächstes wählen Sie das Laufwerk und die Optionen, die Sie verwenden möchten.

Lassen Sie Sweepkin mindestens einmal in der Woche laufen: So bleibt Ihr System schnell, und überflüssige Dateien bremsen Ihre Festplatte nicht aus.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Sweepkin 
Version %1 
Build 45


</source>
        <translation>Sweepkin 
Version %1 
Build 45


</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>By The Sweepkin developers</source>
        <translation>Von den Sweepkin-Entwicklern</translation>
    </message>
</context>
<context>
    <name>Wizard</name>
    <message>
        <location filename="../app/display_check.h" line="+23"/>
        <source>sweepkin: needs a graphical session (X11 or Wayland); without one, run it under Xvfb: xvfb-run -a sweepkin</source>
        <translation>sweepkin: braucht eine grafische Sitzung (X11 oder Wayland); ohne eine starten Sie es unter Xvfb: xvfb-run -a sweepkin</translation>
    </message>
</context>
</TS>
