<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AdministratorRun</name>
    <message>
        <location filename="../pages/admin_run.cpp" line="+65"/>
        <source>Sweepkin cannot write its keep list for the administrator&apos;s run: %1</source>
        <translation>Sweepkin kann seine Schutzliste für den Lauf als Administrator nicht schreiben: %1</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Sweepkin cannot start %1: %2</source>
        <translation>Sweepkin kann %1 nicht starten: %2</translation>
    </message>
</context>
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
        <location line="+20"/>
        <location line="+64"/>
        <source>The drive&apos;s trash (.Trash/UID, .Trash-UID, your own trash when it is on the drive): what went there more than TrashDays days ago (7 unless set in Sweepkin.ini); everything in $TEMP and $TMP; cached files: what in your cache folder (~/.cache), in folders tagged with CACHEDIR.TAG and in npm&apos;s cache has not changed for CacheDays days (7 unless set in Sweepkin.ini), thumbnails of files that are gone and, as the administrator, downloaded package archives</source>
        <translation>Der Papierkorb des Laufwerks (.Trash/UID, .Trash-UID, Ihr eigener Papierkorb, wenn er auf dem Laufwerk liegt): was vor mehr als TrashDays Tagen hineinkam (7, wenn in Sweepkin.ini nichts anderes steht); alles in $TEMP und $TMP; zwischengespeicherte Dateien: was sich in Ihrem Cache-Ordner (~/.cache), in mit CACHEDIR.TAG markierten Ordnern und im Cache von npm seit CacheDays Tagen nicht geändert hat (7, wenn in Sweepkin.ini nichts anderes steht), Vorschaubilder von Dateien, die es nicht mehr gibt, und als Administrator heruntergeladene Paketarchive</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Default files are: the drive&apos;s trash (older entries), $TEMP, $TMP, cached files</source>
        <translation>Standardorte sind: der Papierkorb des Laufwerks (ältere Einträge), $TEMP, $TMP, zwischengespeicherte Dateien</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+88"/>
        <source>Aggressiveness level (from lower to higher); the installed system&apos;s files and entries on the keep list ([Keep] in Sweepkin.ini) are never touched</source>
        <translation>Gründlichkeit (von niedrig bis hoch); die Dateien des installierten Systems und Einträge auf der Schutzliste ([Keep] in Sweepkin.ini) werden nie angerührt</translation>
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
    <message>
        <location line="+51"/>
        <source>Removed files go to the drive&apos;s trash, from where a file manager puts them back; their space is freed when the trash is emptied. Folders on the keep list ([Keep] in Sweepkin.ini) are never touched</source>
        <translation>Entfernte Dateien kommen in den Papierkorb des Laufwerks, aus dem ein Dateimanager sie zurücklegt; ihr Platz wird frei, wenn der Papierkorb geleert wird. Ordner auf der Schutzliste ([Keep] in Sweepkin.ini) werden nie angerührt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Move to the &amp;trash instead of removing</source>
        <translation>In den &amp;Papierkorb verschieben statt entfernen</translation>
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
        <source>License</source>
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
        <location filename="../config/page_texts.cpp" line="+39"/>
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
        <location line="+20"/>
        <location line="+94"/>
        <source>Shows or hides the About screen (Step 1 of 6)</source>
        <translation>Startseite ein-/ausblenden (Schritt 1 von 6)</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>Shows or hides the About screen (Step 1 of 6).</source>
        <translation>Startseite ein-/ausblenden (Schritt 1 von 6).</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+82"/>
        <source>Shows or hides the Lisence screen (Step 6 of 6)</source>
        <translation>Lizenzseite ein-/ausblenden (Schritt 6 von 6)</translation>
    </message>
    <message>
        <location line="-79"/>
        <source>Shows or hides the Lisence screen (Step 6 of 6).</source>
        <translation>Lizenzseite ein-/ausblenden (Schritt 6 von 6).</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+73"/>
        <source>Shows or hides the Configuration screen (this one)</source>
        <translation>Einstellungsseite ein-/ausblenden (diese Seite)</translation>
    </message>
    <message>
        <location line="-70"/>
        <source>Shows or hides the Configuration screen (this one).</source>
        <translation>Einstellungsseite ein-/ausblenden (diese Seite).</translation>
    </message>
    <message>
        <location line="+20"/>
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
        <location filename="../config/page_texts.cpp" line="+160"/>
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
        <location filename="../engine/cleanup.cpp" line="+255"/>
        <source>it names the root of the drive %1</source>
        <translation>sie nennt die Wurzel des Laufwerks %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it names %1</source>
        <translation>sie nennt %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it names your home folder</source>
        <translation>sie nennt Ihren persönlichen Ordner</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>it lies outside the drive, and a run to the trash moves nothing off its drive</source>
        <translation>sie liegt außerhalb des Laufwerks, und ein Lauf in den Papierkorb verschiebt nichts von seinem Laufwerk weg</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it cannot be reached beneath the drive&apos;s root on its file system without a link (%1), and a run to the trash moves nothing off its drive</source>
        <translation>sie ist unterhalb der Wurzel des Laufwerks in dessen Dateisystem nicht ohne Link erreichbar (%1), und ein Lauf in den Papierkorb verschiebt nichts von seinem Laufwerk weg</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>it is kept by the pattern %1</source>
        <translation>sie ist durch das Muster %1 geschützt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 was not emptied: %2.</source>
        <translation>%1 wurde nicht geleert: %2.</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <location filename="../config/drive_common.cpp" line="+13"/>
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
        <location line="+9"/>
        <source>Total: %1 KBytes (%2)</source>
        <translation>Gesamt: %1 KByte (%2)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Used: %1 KBytes (%2)</source>
        <translation>Belegt: %1 KByte (%2)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Free: %1 KBytes (%2)</source>
        <translation>Frei: %1 KByte (%2)</translation>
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
        <location line="+21"/>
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
        <location filename="../config/page_texts.cpp" line="-145"/>
        <source>No drive was found to clean.
</source>
        <translation>Es wurde kein Laufwerk zum Aufräumen gefunden.
</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The drive chosen last time, %1, is not in the list now. Choose the drive to clean.</source>
        <translation>Das zuletzt gewählte Laufwerk, %1, ist jetzt nicht in der Liste. Wählen Sie das Laufwerk, das aufgeräumt werden soll.</translation>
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
        <location line="+46"/>
        <source>Unneeded files are files that your system needed in the past for a particular task, but that are currently not needed.</source>
        <translation>Unnötige Dateien brauchte Ihr System früher für eine bestimmte Aufgabe, heute aber nicht mehr.</translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+79"/>
        <source>Clean *.tmp; *.$$$; ~*</source>
        <translation>Entfernt *.tmp; *.$$$; ~*</translation>
    </message>
    <message>
        <location line="-76"/>
        <source>Temporary files are files that your system uses for a short period of time and then does not use any more.</source>
        <translation>Temporäre Dateien braucht Ihr System nur kurze Zeit, danach werden sie nicht mehr benutzt.</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+67"/>
        <source>Clean *.$$$; *.bak; *.old; *.fts; *.gid; *.hst; *.log; *~; empty files, but not markers such as .gitkeep</source>
        <translation>Entfernt *.$$$; *.bak; *.old; *.fts; *.gid; *.hst; *.log; *~; leere Dateien, aber keine Markierungen wie .gitkeep</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+55"/>
        <source>Clean *.cab; *_</source>
        <translation>Entfernt *.cab; *_</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Installation files are archives that software was installed from, not needed once it is installed. The installed system&apos;s files are never removed.</source>
        <translation>Installationsdateien sind Archive, aus denen Software installiert wurde; danach sind sie unnötig. Systemdateien werden nie entfernt.</translation>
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
        <location filename="../config/page_texts.cpp" line="+18"/>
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
        <location line="-6"/>
        <source>Probably you may want to delete some kind of files
from your system.
</source>
        <translation>Wählen Sie mindestens eine Art von Dateien,
die entfernt werden soll.
</translation>
    </message>
</context>
<context>
    <name>JsonReport</name>
    <message>
        <location filename="../engine/json_lines.cpp" line="+409"/>
        <source>&quot;location&quot; is empty</source>
        <translation>&quot;location&quot; ist leer</translation>
    </message>
    <message>
        <location filename="../engine/json.cpp" line="+40"/>
        <source>the line is no object</source>
        <translation>die Zeile ist kein Objekt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a key is no string</source>
        <translation>ein Schlüssel ist keine Zeichenkette</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a key has no colon</source>
        <translation>einem Schlüssel fehlt der Doppelpunkt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the object is not closed</source>
        <translation>das Objekt ist nicht geschlossen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>something follows the object</source>
        <translation>auf das Objekt folgt noch etwas</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 (at byte %2)</source>
        <translation>%1 (bei Byte %2)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>a value is an object</source>
        <translation>ein Wert ist ein Objekt</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>unknown word</source>
        <translation>unbekanntes Wort</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>a value is no string or integer</source>
        <translation>ein Wert ist weder Zeichenkette noch ganze Zahl</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>an integer is out of range</source>
        <translation>eine ganze Zahl liegt außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a number is no integer</source>
        <translation>eine Zahl ist keine ganze Zahl</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an integer has a leading zero</source>
        <translation>eine ganze Zahl hat eine führende Null</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>an array holds something other than strings</source>
        <translation>ein Array enthält etwas anderes als Zeichenketten</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>an array is not closed</source>
        <translation>ein Array ist nicht geschlossen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a \u escape is cut short</source>
        <translation>eine \u-Escape-Sequenz ist abgeschnitten</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a \u escape has no four hexadecimal digits</source>
        <translation>eine \u-Escape-Sequenz hat keine vier Hexadezimalziffern</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>a string is not closed</source>
        <translation>eine Zeichenkette ist nicht geschlossen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a string holds a control character</source>
        <translation>eine Zeichenkette enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>a lone low surrogate</source>
        <translation>ein alleinstehendes unteres Surrogat</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>a lone high surrogate</source>
        <translation>ein alleinstehendes oberes Surrogat</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>an invalid escape</source>
        <translation>eine ungültige Escape-Sequenz</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>a key appears twice</source>
        <translation>ein Schlüssel kommt zweimal vor</translation>
    </message>
    <message>
        <location filename="../engine/json_lines.cpp" line="-338"/>
        <source>&quot;%1&quot; is missing</source>
        <translation>&quot;%1&quot; fehlt</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+74"/>
        <source>&quot;%1&quot; is no string</source>
        <translation>&quot;%1&quot; ist keine Zeichenkette</translation>
    </message>
    <message>
        <location line="-64"/>
        <source>&quot;%1&quot; has an unexpected value</source>
        <translation>&quot;%1&quot; hat einen unerwarteten Wert</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&quot;%1&quot; has an unknown value</source>
        <translation>&quot;%1&quot; hat einen unbekannten Wert</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&quot;%1&quot; is no boolean</source>
        <translation>&quot;%1&quot; ist kein Wahrheitswert</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+16"/>
        <source>&quot;%1&quot; is no integer</source>
        <translation>&quot;%1&quot; ist keine ganze Zahl</translation>
    </message>
    <message>
        <location line="-12"/>
        <location line="+15"/>
        <source>&quot;%1&quot; is out of range</source>
        <translation>&quot;%1&quot; liegt außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&quot;%1&quot; is no array of strings</source>
        <translation>&quot;%1&quot; ist kein Array aus Zeichenketten</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&quot;%1&quot; is no valid base64</source>
        <translation>&quot;%1&quot; ist kein gültiges Base64</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is given for a UTF-8 name</source>
        <translation>&quot;%1&quot; steht bei einem UTF-8-Namen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&quot;%1&quot; names other bytes than the readable form</source>
        <translation>&quot;%1&quot; nennt andere Bytes als die lesbare Form</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&quot;%1&quot; holds a NUL byte</source>
        <translation>&quot;%1&quot; enthält ein NUL-Byte</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the line has a key that does not belong to it</source>
        <translation>die Zeile hat einen Schlüssel, der nicht zu ihr gehört</translation>
    </message>
    <message>
        <location filename="../engine/json.cpp" line="+181"/>
        <source>the line is too long</source>
        <translation>die Zeile ist zu lang</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the line is no UTF-8</source>
        <translation>die Zeile ist kein UTF-8</translation>
    </message>
    <message>
        <location filename="../engine/json_lines.cpp" line="+162"/>
        <source>&quot;toTrash&quot; is false in a version 2 report</source>
        <translation>&quot;toTrash&quot; ist false in einem Bericht der Version 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;toTrash&quot; is false in a version 3 report</source>
        <translation>&quot;toTrash&quot; ist in einem Bericht der Version 3 false</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>a run to the trash at level 0 is no run this program writes</source>
        <translation>ein Lauf in den Papierkorb auf Stufe 0 ist kein Lauf, den dieses Programm schreibt</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&quot;kinds&quot; holds an unknown kind</source>
        <translation>&quot;kinds&quot; enthält eine unbekannte Art</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;kinds&quot; holds a kind twice</source>
        <translation>&quot;kinds&quot; enthält eine Art zweimal</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&quot;path&quot; is empty</source>
        <translation>&quot;path&quot; ist leer</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&quot;trashPath&quot; is empty</source>
        <translation>&quot;trashPath&quot; ist leer</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&quot;cause&quot; belongs to listed, failed and skipped entries only</source>
        <translation>&quot;cause&quot; gehört nur zu aufgeführten, fehlgeschlagenen und übersprungenen Einträgen</translation>
    </message>
</context>
<context>
    <name>KeepList</name>
    <message>
        <location filename="../engine/keep_list.cpp" line="+76"/>
        <source>the pattern is empty</source>
        <translation>das Muster ist leer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a pattern matches full paths: start it with / or **</source>
        <translation>ein Muster passt auf vollständige Pfade: beginnen Sie es mit / oder **</translation>
    </message>
</context>
<context>
    <name>ListingModel</name>
    <message>
        <location filename="../pages/listing_model.cpp" line="+96"/>
        <source>%1: 1 cached file; each cache entry goes whole</source>
        <translation>%1: 1 zwischengespeicherte Datei; jeder Cache-Eintrag wird nur als Ganzes entfernt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 cached files; each cache entry goes whole</source>
        <translation>%1: %2 zwischengespeicherte Dateien; jeder Cache-Eintrag wird nur als Ganzes entfernt</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>cached</source>
        <translation>zwischengespeichert</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kind</source>
        <translation>Art</translation>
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
        <location filename="../runner/json_report.cpp" line="+53"/>
        <source>line %1 is longer than a report&apos;s lines</source>
        <translation>Zeile %1 ist länger als jede Zeile eines Berichts</translation>
    </message>
    <message>
        <location line="+4"/>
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
        <location line="+13"/>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not an entry</source>
        <translation>kein Eintrag</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the report ends before its end line</source>
        <translation>der Bericht endet vor seiner Schlusszeile</translation>
    </message>
</context>
<context>
    <name>Process</name>
    <message>
        <location filename="../pages/qt_run_display.cpp" line="+87"/>
        <source>The report log could not be opened in a viewer; it is at %1</source>
        <translation>Das Protokoll konnte in keinem Betrachter geöffnet werden; es liegt unter %1</translation>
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
        <location line="+18"/>
        <location line="+19"/>
        <source>Process</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../config/page_texts.cpp" line="+28"/>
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
        <location filename="../config/page_texts.cpp" line="-12"/>
        <source>Clean disk</source>
        <translation>Laufwerk aufräumen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../config/page_texts.cpp" line="-1"/>
        <source>&amp;Clean</source>
        <translation>&amp;Aufräumen</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+3"/>
        <source>Process progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Put back what this run moved to the trash</source>
        <translation>Zurücklegen, was dieser Lauf in den Papierkorb verschoben hat</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>P&amp;ut back</source>
        <translation>Zurück&amp;legen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Clean as administrator</source>
        <translation>Als Administrator aufräumen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Clean with the administrator&apos;s rights, after asking for the password</source>
        <translation>Mit den Rechten des Administrators aufräumen, nach Abfrage des Passworts</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Clean as &amp;administrator</source>
        <translation>Als Ad&amp;ministrator aufräumen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>See what the listing found, and clean the entries you choose</source>
        <translation>Ansehen, was die Auflistung gefunden hat, und die gewählten Einträge entfernen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Review…</source>
        <translation>An&amp;sehen…</translation>
    </message>
    <message>
        <location filename="../config/page_texts.cpp" line="+21"/>
        <source>Sweepkin is now cleaning files for drive %1

Please, be patient, this could take several minutes</source>
        <translation>Sweepkin räumt jetzt das Laufwerk %1 auf

Bitte haben Sie etwas Geduld, das kann einige Minuten dauern</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose a drive to clean first.
</source>
        <translation>Wählen Sie zuerst ein Laufwerk.
</translation>
    </message>
    <message>
        <location line="-25"/>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the current process</source>
        <translation>Den laufenden Vorgang abbrechen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Sweepkin cannot open drive %1.
</source>
        <translation>Sweepkin kann das Laufwerk %1 nicht öffnen.
</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Here, the Put back button below puts every entry of this run back in one step.</source>
        <translation>Hier legt die Schaltfläche Zurücklegen unten jeden Eintrag dieses Laufs in einem Schritt zurück.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The report log, %1, belongs to the administrator: you cannot read it without the administrator&apos;s rights.</source>
        <translation>Das Berichtsprotokoll, %1, gehört dem Administrator: Sie können es ohne die Rechte des Administrators nicht lesen.</translation>
    </message>
    <message>
        <location line="-37"/>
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
    <name>Recap</name>
    <message>
        <location filename="../engine/run_recap.cpp" line="+16"/>
        <location filename="../pages/listing_model.cpp" line="-162"/>
        <source>temporary</source>
        <translation>temporäre Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../pages/listing_model.cpp" line="+2"/>
        <source>unneeded</source>
        <translation>unnötige Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../pages/listing_model.cpp" line="+2"/>
        <source>installation</source>
        <translation>Installationsdateien</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no kind of files chosen</source>
        <translation>keine Dateiart gewählt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 files</source>
        <translation>%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 and %2 files</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 and %3 files</source>
        <translation>%1, %2 und %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>list only, remove nothing</source>
        <translation>nur auflisten, nichts entfernen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>remove, read-only files too</source>
        <translation>entfernen, auch schreibgeschützte Dateien</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>remove, but keep read-only files</source>
        <translation>entfernen, schreibgeschützte Dateien aber behalten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>remove, read-only files too, clearing every protection</source>
        <translation>entfernen, auch schreibgeschützte Dateien, jeder Schutz wird aufgehoben</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Drive %1: %2.</source>
        <translation>Laufwerk %1: %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>into the trash</source>
        <translation>in den Papierkorb</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>removed for good</source>
        <translation>endgültig entfernt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>default locations emptied first</source>
        <translation>Standardorte werden zuerst geleert</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>default locations listed first</source>
        <translation>Standardorte werden zuerst aufgelistet</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>default locations left alone</source>
        <translation>Standardorte bleiben unberührt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>1 keep pattern applies</source>
        <translation>1 Muster der Schutzliste gilt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 keep patterns apply</source>
        <translation>%1 Muster der Schutzliste gelten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Level %1: %2</source>
        <translation>Stufe %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1; %2; %3.</source>
        <translation>%1; %2; %3.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1, %2; %3; %4.</source>
        <translation>%1, %2; %3; %4.</translation>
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
        <source>on the keep list</source>
        <translation>auf der Schutzliste</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a link or no folder</source>
        <translation>ein Link oder kein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>open to other users</source>
        <translation>für andere Benutzer offen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not your trash on this drive</source>
        <translation>nicht Ihr Papierkorb auf diesem Laufwerk</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>in use</source>
        <translation>in Benutzung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a place inside a trash folder</source>
        <translation>ein Ort in einem Papierkorb</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>belongs to the installed system</source>
        <translation>gehört zum installierten System</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the Recycle Bin would delete outright, not keep</source>
        <translation>der Papierkorb würde endgültig löschen, nicht aufbewahren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a tool in the home records it</source>
        <translation>ein Programm im Benutzerordner verzeichnet es als seines</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
</context>
<context>
    <name>Restore</name>
    <message>
        <location filename="../engine/restore.cpp" line="+34"/>
        <source>a line is longer than a report&apos;s lines</source>
        <translation>eine Zeile ist länger als jede Zeile eines Berichts</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <location line="+225"/>
        <source>the report &apos;%1&apos; %2</source>
        <translation>der Bericht &apos;%1&apos; %2</translation>
    </message>
    <message>
        <location line="-211"/>
        <source>cannot be opened: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is no Sweepkin report this version reads (line 1: %1)</source>
        <translation>ist kein Sweepkin-Bericht, den diese Version lesen kann (Zeile 1: %1)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is the report of a run that moved nothing to the trash</source>
        <translation>ist der Bericht eines Laufs, der nichts in den Papierkorb verschoben hat</translation>
    </message>
    <message>
        <location line="+209"/>
        <source>is of a run that moved its entries to the Recycle Bin: restore them from the Recycle Bin itself</source>
        <translation>stammt von einem Lauf, der seine Einträge in den Papierkorb verschoben hat: stellen Sie sie im Papierkorb selbst wieder her</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>names the drive &apos;%1&apos;, which cannot be opened: %2</source>
        <translation>nennt das Laufwerk &apos;%1&apos;, das sich nicht öffnen lässt: %2</translation>
    </message>
    <message>
        <location line="-171"/>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>%1 is gone</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <location line="-47"/>
        <source>the report ends before its end line</source>
        <translation>der Bericht endet vor seiner Schlusszeile</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>Put back %1 of %2 entry that the run moved to the trash.</source>
        <translation>%1 von %2 Eintrag, den der Lauf in den Papierkorb verschoben hat, zurückgelegt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Put back %1 of %2 entries that the run moved to the trash.</source>
        <translation>%1 von %2 Einträgen, die der Lauf in den Papierkorb verschoben hat, zurückgelegt.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 entry was back in place already.</source>
        <translation>%1 Eintrag war schon wieder an seinem Platz.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries were back in place already.</source>
        <translation>%1 Einträge waren schon wieder an ihrem Platz.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 entry stays in the trash, since its name is taken (move the other away, then restore again)</source>
        <translation>%1 Eintrag bleibt im Papierkorb, da sein Name vergeben ist (verschieben Sie den anderen, dann stellen Sie erneut wieder her)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries stay in the trash, since their names are taken (move the others away, then restore again)</source>
        <translation>%1 Einträge bleiben im Papierkorb, da ihre Namen vergeben sind (verschieben Sie die anderen, dann stellen Sie erneut wieder her)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 entry stays in the trash, since its folder is gone (--restore-parents makes it again)</source>
        <translation>%1 Eintrag bleibt im Papierkorb, da sein Ordner fehlt (--restore-parents legt ihn neu an)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries stay in the trash, since their folders are gone (--restore-parents makes them again)</source>
        <translation>%1 Einträge bleiben im Papierkorb, da ihre Ordner fehlen (--restore-parents legt sie neu an)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 entry stays in the trash, since its folder is gone</source>
        <translation>%1 Eintrag bleibt im Papierkorb, da sein Ordner fehlt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries stay in the trash, since their folders are gone</source>
        <translation>%1 Einträge bleiben im Papierkorb, da ihre Ordner fehlen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 entry in the trash is no longer the one the run moved, and was left alone</source>
        <translation>%1 Eintrag im Papierkorb ist nicht mehr der, den der Lauf verschoben hat, und wurde nicht angerührt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries in the trash are no longer the ones the run moved, and were left alone</source>
        <translation>%1 Einträge im Papierkorb sind nicht mehr die, die der Lauf verschoben hat, und wurden nicht angerührt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 entry is no longer in the trash: its trash file is gone, emptied from the trash since (a run with the default locations empties what has been there long enough) or put back by other means</source>
        <translation>%1 Eintrag ist nicht mehr im Papierkorb: seine Datei im Papierkorb fehlt, inzwischen aus dem Papierkorb geleert (ein Lauf mit den Standardorten leert, was lange genug dort liegt) oder auf anderem Weg zurückgelegt</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 entries are no longer in the trash: their trash files are gone, emptied from the trash since (a run with the default locations empties what has been there long enough) or put back by other means</source>
        <translation>%1 Einträge sind nicht mehr im Papierkorb: ihre Dateien im Papierkorb fehlen, inzwischen aus dem Papierkorb geleert (ein Lauf mit den Standardorten leert, was lange genug dort liegt) oder auf anderem Weg zurückgelegt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 entry is no longer in the trash: the trash folder it went to cannot be found</source>
        <translation>%1 Eintrag ist nicht mehr im Papierkorb: der Papierkorb, in den er kam, ist nicht zu finden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries are no longer in the trash: the trash folder they went to cannot be found</source>
        <translation>%1 Einträge sind nicht mehr im Papierkorb: der Papierkorb, in den sie kamen, ist nicht zu finden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entry could not be put back</source>
        <translation>%1 Eintrag konnte nicht zurückgelegt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries could not be put back</source>
        <translation>%1 Einträge konnten nicht zurückgelegt werden</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The report could not be read to its end (%1); the entries after that point were left in the trash.</source>
        <translation>Der Bericht ließ sich nicht bis zum Ende lesen (%1); die Einträge danach blieben im Papierkorb.</translation>
    </message>
</context>
<context>
    <name>ReviewDialog</name>
    <message>
        <location filename="../pages/review_dialog.ui" line="+9"/>
        <source>Sweepkin - Review</source>
        <translation>Sweepkin - Durchsicht</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Shows only the entries whose path holds this text, in any case</source>
        <translation>Zeigt nur die Einträge, deren Pfad diesen Text enthält, gleich in welcher Schreibung</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Part of the path</source>
        <translation>Teil des Pfads</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Listed entries</source>
        <translation>Aufgeführte Einträge</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Check every entry the filter shows</source>
        <translation>Jeden Eintrag markieren, den der Filter zeigt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Check &amp;all</source>
        <translation>&amp;Alle markieren</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Uncheck every entry the filter shows</source>
        <translation>Die Markierung jedes Eintrags aufheben, den der Filter zeigt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Uncheck all</source>
        <translation>Alle a&amp;bwählen</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>&amp;Level:</source>
        <translation>&amp;Stufe:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>How the checked entries are removed</source>
        <translation>Wie die markierten Einträge entfernt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The checked entries go to the drive&apos;s trash, from where they can be put back</source>
        <translation>Die markierten Einträge kommen in den Papierkorb des Laufwerks, aus dem sie sich zurücklegen lassen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Move to the &amp;trash instead of removing</source>
        <translation>In den &amp;Papierkorb verschieben statt entfernen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Clean exactly the checked entries; one that changed since the listing is left alone</source>
        <translation>Genau die markierten Einträge entfernen; einer, der sich seit der Auflistung geändert hat, bleibt unberührt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Clean checked</source>
        <translation>Markierte auf&amp;räumen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Close this window; the listing stays for a later review</source>
        <translation>Dieses Fenster schließen; die Auflistung bleibt für eine spätere Durchsicht</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cl&amp;ose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <location filename="../pages/review_dialog.cpp" line="+22"/>
        <source>What the listing run found on drive %1. Each checked entry is looked at again before it goes: one that changed since the listing is left alone. Cached files are one row for each cache location, and go whole; the trash and the temporary folders are not part of this list.</source>
        <translation>Was die Auflistung auf Laufwerk %1 gefunden hat. Jeder markierte Eintrag wird vor dem Entfernen erneut geprüft: einer, der sich seit der Auflistung geändert hat, bleibt unberührt. Zwischengespeicherte Dateien stehen in einer Zeile je Cache-Ort und werden nur als Ganzes entfernt; der Papierkorb und die temporären Ordner gehören nicht zu dieser Liste.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Checked: %1 of %2 entries, %3</source>
        <translation>Markiert: %1 von %2 Einträgen, %3</translation>
    </message>
    <message>
        <location filename="../config/page_texts.cpp" line="+49"/>
        <source>Move %1 entry, %2, to the trash?</source>
        <translation>%1 Eintrag, %2, in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move %1 entries, %2, to the trash?</source>
        <translation>%1 Einträge, %2, in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Remove %1 entry, %2, for good? It cannot be put back.</source>
        <translation>%1 Eintrag, %2, endgültig entfernen? Er lässt sich nicht zurücklegen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove %1 entries, %2, for good? They cannot be put back.</source>
        <translation>%1 Einträge, %2, endgültig entfernen? Sie lassen sich nicht zurücklegen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 of them is hidden by the filter.</source>
        <translation>%1 davon ist durch den Filter ausgeblendet.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 of them are hidden by the filter.</source>
        <translation>%1 davon sind durch den Filter ausgeblendet.</translation>
    </message>
</context>
<context>
    <name>RunHistory</name>
    <message>
        <location filename="../engine/run_history.cpp" line="+162"/>
        <source>%1 of its lines could not be written to %2</source>
        <translation>%1 seiner Zeilen konnten nicht nach %2 geschrieben werden</translation>
    </message>
</context>
<context>
    <name>RunStream</name>
    <message>
        <location filename="../engine/run_stream.cpp" line="+40"/>
        <source>A run as administrator removes files: what it moved to the trash would go to the administrator&apos;s trash, out of your reach. Turn off moving to the trash for this run.</source>
        <translation>Ein Lauf als Administrator entfernt Dateien: was er in den Papierkorb verschöbe, käme in den Papierkorb des Administrators, außerhalb Ihrer Reichweite. Schalten Sie das Verschieben in den Papierkorb für diesen Lauf aus.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>A run as administrator does not empty the default locations: they are your own, so clean them in a run of your own.</source>
        <translation>Ein Lauf als Administrator leert die Standardorte nicht: sie gehören Ihnen, also räumen Sie sie in einem eigenen Lauf auf.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The report log of a run as administrator belongs to the administrator and cannot be opened for you: choose to create the log, or none.</source>
        <translation>Das Protokoll eines Laufs als Administrator gehört dem Administrator und lässt sich für Sie nicht öffnen: wählen Sie, das Protokoll zu erstellen, oder keines.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No kind of file is chosen.</source>
        <translation>Keine Dateiart ist gewählt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A keep pattern holds a line break; remove it.</source>
        <translation>Ein Muster der Schutzliste enthält einen Zeilenumbruch; entfernen Sie ihn.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>line %1 is longer than %2 bytes</source>
        <translation>Zeile %1 ist länger als %2 Bytes</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>out of memory</source>
        <translation>kein Speicher mehr</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a line follows the end line</source>
        <translation>auf die Endzeile folgt eine Zeile</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the stream opens with no run line</source>
        <translation>der Datenstrom beginnt ohne Laufzeile</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the run line is not a privileged run&apos;s</source>
        <translation>die Laufzeile ist nicht die eines Laufs als Administrator</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>a second run line</source>
        <translation>eine zweite Laufzeile</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a line of an unknown type</source>
        <translation>eine Zeile unbekannten Typs</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>line %1 breaks off</source>
        <translation>Zeile %1 bricht ab</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the stream ends before its end line</source>
        <translation>der Datenstrom endet vor seiner Endzeile</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>exit status %1</source>
        <translation>Exit-Status %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ended by a signal</source>
        <translation>durch ein Signal beendet</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The administrator&apos;s password was not given; nothing was cleaned.</source>
        <translation>Das Administratorpasswort wurde nicht eingegeben; nichts wurde aufgeräumt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>You are not allowed to clean as administrator, or pkexec failed; nothing was cleaned.</source>
        <translation>Sie dürfen nicht als Administrator aufräumen, oder pkexec ist gescheitert; nichts wurde aufgeräumt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>sweepkin-run refused the run (its message says why); nothing was cleaned.</source>
        <translation>sweepkin-run hat den Lauf abgelehnt (seine Meldung sagt, warum); nichts wurde aufgeräumt.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The run&apos;s report broke off (%1): %2</source>
        <translation>Der Bericht des Laufs brach ab (%1): %2</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The run&apos;s report is incomplete (%1).</source>
        <translation>Der Bericht des Laufs ist unvollständig (%1).</translation>
    </message>
</context>
<context>
    <name>Runner</name>
    <message>
        <location filename="../runner/trash_arguments.cpp" line="+40"/>
        <source>--cache-days says which cached files go with the default locations, and --no-default and --apply take none; leave it out</source>
        <translation>--cache-days sagt, welche zwischengespeicherten Dateien mit den Standardorten gehen, und --no-default und --apply nehmen keine; lassen Sie es weg</translation>
    </message>
    <message>
        <location filename="../runner/arguments.cpp" line="+40"/>
        <location filename="../runner/schedule.cpp" line="+258"/>
        <source>bad value for %1: &apos;%2&apos; (expected %3)</source>
        <translation>ungültiger Wert für %1: &apos;%2&apos; (erwartet: %3)</translation>
    </message>
    <message>
        <location line="+41"/>
        <location filename="../runner/privileged.cpp" line="+167"/>
        <location filename="../runner/schedule.cpp" line="-29"/>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <location line="+15"/>
        <location filename="../runner/privileged.cpp" line="-5"/>
        <location filename="../runner/schedule.cpp" line="-6"/>
        <source>%1 is given twice; give it once</source>
        <translation>%1 ist zweimal angegeben; geben Sie es nur einmal an</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>--default and --no-default contradict each other; give one of them</source>
        <translation>--default und --no-default widersprechen sich; geben Sie nur eines davon an</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>a comma list of temporary, unneeded, installation, each once</source>
        <translation>eine Liste aus temporary, unneeded, installation, durch Kommas getrennt, jedes einmal</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>0, 1, 2 or 3</source>
        <translation>0, 1, 2 oder 3</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>disabled, create or view</source>
        <translation>disabled, create oder view</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>a whole number of days from 0 to %1</source>
        <translation>eine ganze Zahl von Tagen zwischen 0 und %1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+8"/>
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
        <location filename="../runner/platform_posix.cpp" line="+112"/>
        <source>cannot read the mount table %1: %2</source>
        <translation>die Einhängetabelle %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the mount table %1 is not a regular file</source>
        <translation>die Einhängetabelle %1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>the mount table %1 is larger than %2 MB</source>
        <translation>die Einhängetabelle %1 ist größer als %2 MB</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>line %1 of the mount table %2 is no mount table line</source>
        <translation>Zeile %1 der Einhängetabelle %2 ist keine Zeile einer Einhängetabelle</translation>
    </message>
    <message>
        <location filename="../runner/main.cpp" line="+38"/>
        <source>Removes junk files from one drive, as the Sweepkin wizard does, with the choices
the wizard saved in Sweepkin.ini; each option overrides one of them.

  --drive DIR          the directory to clean, usually a mount point; the walk
                       stays on its file system and the log goes to DIR/Sweepkin.log
  --kinds LIST         comma list of temporary, unneeded, installation
  --level 0-3          0 only lists; 1 and 3 also remove read-only files, 2 does not
  --preview            the same as --level 0
  --default            first empty the trash folders and $TEMP and $TMP, and take
                       old cached files (the cache folder, tagged caches)
  --no-default         leave them alone
  --cache-days N       cached files go when nothing in their cache entry changed for
                       N days (0: all); Options/CacheDays in Sweepkin.ini holds the
                       saved choice, 7 unless set there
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
  --to-trash           move what the level would remove into the drive&apos;s trash
                       (ROOT/.Trash-UID, or the home trash on the home&apos;s drive)
                       instead of removing it; a file manager or --restore puts it
                       back. The wizard&apos;s saved trash choice turns this on too
  --keep PATTERN       keep what matches PATTERN, beside the saved keep list:
                       never selected, and a folder never entered. PATTERN is a
                       full path; * stands for part of a name, ** for any folders
  --restore FILE       put back every entry that the JSON report of a run to the
                       trash (--to-trash --json FILE) moved and that is still
                       there, never over an existing name
  --restore-parents    with --restore, make folders removed meanwhile again
  --mount-table FILE   read the drive list from FILE, not /proc/self/mountinfo
  --schedule WHEN      daily, weekly or monthly: run with the saved choices on the
                       saved drive from now on (a systemd user timer); off: no more
  --help, --version

Exit status: 0 finished, 1 cancelled (Ctrl-C), 2 bad arguments, 3 walk incomplete
(with --restore: some entries stayed in the trash), 4 not scheduled (no systemd
user manager, or systemctl failed).
</source>
        <translation>Entfernt überflüssige Dateien von einem Laufwerk wie der Sweepkin-Assistent,
mit den Einstellungen, die der Assistent in Sweepkin.ini gespeichert hat; jede
Option ersetzt eine davon.

  --drive ORDNER       der aufzuräumende Ordner, meist ein Einhängepunkt; der
                       Durchlauf bleibt in seinem Dateisystem, das Protokoll
                       geht nach ORDNER/Sweepkin.log
  --kinds LISTE        durch Kommas getrennt: temporary, unneeded, installation
  --level 0-3          0 listet nur auf; 1 und 3 entfernen auch
                       schreibgeschützte Dateien, 2 nicht
  --preview            dasselbe wie --level 0
  --default            zuerst die Papierkörbe sowie $TEMP und $TMP leeren und
                       alte zwischengespeicherte Dateien nehmen (den
                       Cache-Ordner, markierte Caches)
  --no-default         diese nicht anrühren
  --cache-days N       zwischengespeicherte Dateien gehen, wenn sich in ihrem
                       Cache-Eintrag seit N Tagen nichts geändert hat (0: alle);
                       Options/CacheDays in Sweepkin.ini hält die gespeicherte
                       Wahl, 7, wenn dort nichts anderes steht
  --report MODUS       disabled (Protokoll nach dem Lauf gelöscht), create oder
                       view (mit xdg-open geöffnet)
  --server             niedrige Priorität, gibt den Prozessor laufend frei
  --quiet              keine Fortschrittszeile auf der Standardfehlerausgabe
  --list-drives        die Laufwerksliste ausgeben: Index, Text und Typ
  --json DATEI         den Lauf zusätzlich als JSON Lines in DATEI schreiben
                       (- für die Standardausgabe; die Zusammenfassung geht
                       dann auf die Standardfehlerausgabe)
  --apply DATEI        genau die Einträge entfernen, die der JSON-Bericht eines
                       auflistenden Laufs (--preview --json DATEI) aufführt,
                       jeden zuvor erneut geprüft; braucht --level 1-3, nimmt
                       Laufwerk und Arten aus dem Bericht
  --to-trash           was die Stufe entfernen würde, stattdessen in den
                       Papierkorb des Laufwerks verschieben (WURZEL/.Trash-UID,
                       oder den im persönlichen Ordner auf dessen Laufwerk);
                       ein Dateimanager oder --restore legt es zurück. Auch die
                       gespeicherte Papierkorb-Wahl des Assistenten schaltet
                       das ein
  --keep MUSTER        schützen, was auf MUSTER passt, zusätzlich zur
                       gespeicherten Schutzliste: nie ausgewählt, und ein
                       Ordner nie betreten. MUSTER ist ein vollständiger Pfad;
                       * steht für einen Teil eines Namens, ** für beliebig
                       viele Ordner
  --restore DATEI      jeden Eintrag zurücklegen, den laut JSON-Bericht ein
                       Lauf in den Papierkorb (--to-trash --json DATEI)
                       verschoben hat und der noch dort ist, nie über einen
                       vorhandenen Namen
  --restore-parents    mit --restore: inzwischen entfernte Ordner neu anlegen
  --mount-table DATEI  die Laufwerksliste aus DATEI lesen, nicht aus
                       /proc/self/mountinfo
  --schedule WANN      daily, weekly oder monthly: ab jetzt mit den
                       gespeicherten Einstellungen auf dem gespeicherten
                       Laufwerk laufen (ein Benutzer-Timer von systemd); off:
                       nicht mehr
  --help, --version

Rückgabewert: 0 fertig, 1 abgebrochen (Strg-C), 2 ungültige Argumente,
3 Durchlauf unvollständig (mit --restore: Einträge blieben im Papierkorb),
4 nicht geplant (kein Benutzer-Manager von systemd, oder systemctl scheiterte).
</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Undo: every run to the trash keeps its JSON report in $XDG_STATE_HOME/sweepkin/runs/
(by default ~/.local/state/sweepkin/runs/; the last 20 runs).
  --restore last       put back what the newest of them moved
  --trash-days N       empty from the trash folders only what went there more than
                       N days ago (0: all of it); Options/TrashDays in Sweepkin.ini
                       holds the saved choice, 7 unless set there
</source>
        <translation>Rückgängig machen: jeder Lauf in den Papierkorb bewahrt seinen JSON-Bericht in
$XDG_STATE_HOME/sweepkin/runs/ auf (standardmäßig ~/.local/state/sweepkin/runs/;
die letzten 20 Läufe).
  --restore last       zurücklegen, was der neueste davon verschoben hat
  --trash-days N       aus den Papierkörben nur leeren, was vor mehr als N Tagen
                       hineinkam (0: alles); Options/TrashDays in Sweepkin.ini
                       hält die gespeicherte Wahl, 7, wenn dort keine steht
</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Monitoring:
  --metrics FILE       when the run ends, write its figures to FILE for the textfile
                       collector of node_exporter (Prometheus text format: last
                       success, duration, entries processed, removed, listed, failed
                       and kept, bytes freed), replaced whole and readable by all;
                       the counters go on from the file before
  --schedule WHEN --metrics FILE
                       every scheduled run writes FILE (an absolute path)
</source>
        <translation>Überwachung:
  --metrics DATEI      am Ende des Laufs seine Zahlen in DATEI schreiben, für den
                       Textfile-Collector von node_exporter (Prometheus-Textformat:
                       letzter Erfolg, Dauer, Einträge bearbeitet, entfernt,
                       aufgeführt, gescheitert und behalten, freigegebene Bytes),
                       als Ganzes ersetzt und für alle lesbar; die Zähler laufen
                       von der vorigen Datei weiter
  --schedule WANN --metrics DATEI
                       jeder geplante Lauf schreibt DATEI (ein absoluter Pfad)
</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Try &apos;sweepkin-run --help&apos; for more information.</source>
        <translation>Mehr dazu mit &apos;sweepkin-run --help&apos;.</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>cannot write the metrics file %1: it needs a file name in a folder that exists</source>
        <translation>die Metrikdatei %1 lässt sich nicht schreiben: sie braucht einen Dateinamen in einem vorhandenen Ordner</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the metrics file %1 would take the place of the report log or the JSON report; name another file</source>
        <translation>die Metrikdatei %1 nähme den Platz des Protokolls oder des JSON-Berichts ein; nennen Sie eine andere Datei</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>cannot write the metrics file %1: %2</source>
        <translation>die Metrikdatei %1 lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>no report of a run to the trash to put back in %1: %2</source>
        <translation>in %1 liegt kein Bericht eines Laufs in den Papierkorb zum Zurücklegen: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The newest run to the trash: %1</source>
        <translation>Der neueste Lauf in den Papierkorb: %1</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>cannot write the JSON report %1: it is a FIFO that nobody reads; start its reader first</source>
        <translation>der JSON-Bericht %1 kann nicht geschrieben werden: er ist ein FIFO, den niemand liest; starten Sie zuerst den Leser</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>the plan %1 %2</source>
        <translation>der Plan %1 %2</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>standard output is closed; give the run one (&gt;/dev/null to discard it)</source>
        <translation>die Standardausgabe ist geschlossen; geben Sie dem Lauf eine (&gt;/dev/null, um sie zu verwerfen)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>--metrics goes with a run; leave it out with --restore and --list-drives</source>
        <translation>--metrics gehört zu einem Lauf; lassen Sie es bei --restore und --list-drives weg</translation>
    </message>
    <message>
        <location filename="../runner/run_values.cpp" line="+22"/>
        <source>the plan %1 is the report of a removing run, not of a listing</source>
        <translation>der Plan %1 ist der Bericht eines entfernenden Laufs, nicht einer Auflistung</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the plan %1 lists drive %2, not %3</source>
        <translation>der Plan %1 nennt das Laufwerk %2, nicht %3</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>--to-trash moves what a run removes, and the saved level 0 only lists; give --level 1, 2 or 3</source>
        <translation>--to-trash verschiebt, was ein Lauf entfernt, und die gespeicherte Stufe 0 listet nur auf; geben Sie --level 1, 2 oder 3 an</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no drive to clean: --drive is empty</source>
        <translation>kein Laufwerk zum Aufräumen: --drive ist leer</translation>
    </message>
    <message>
        <location filename="../runner/main.cpp" line="-38"/>
        <location filename="../runner/privileged.cpp" line="+211"/>
        <source>not a directory: %1</source>
        <translation>kein Ordner: %1</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>the JSON report %1 would take the report log&apos;s place; name another file</source>
        <translation>der JSON-Bericht %1 nähme den Platz des Protokolls ein; nennen Sie eine andere Datei</translation>
    </message>
    <message>
        <location line="+12"/>
        <location filename="../runner/privileged.cpp" line="-242"/>
        <source>cannot write the JSON report %1: %2</source>
        <translation>der JSON-Bericht %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location filename="../runner/json_report.cpp" line="+7"/>
        <source>1 line of the JSON report could not be written; the report is incomplete</source>
        <translation>1 Zeile des JSON-Berichts konnte nicht geschrieben werden; der Bericht ist unvollständig</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 lines of the JSON report could not be written; the report is incomplete</source>
        <translation>%1 Zeilen des JSON-Berichts konnten nicht geschrieben werden; der Bericht ist unvollständig</translation>
    </message>
    <message>
        <location filename="../runner/main.cpp" line="+40"/>
        <location filename="../runner/privileged.cpp" line="+16"/>
        <source>cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../runner/saved_choices.cpp" line="+10"/>
        <source>; choose the drive again in the wizard (Next on its drive page saves it) or give one with --drive DIR</source>
        <translation>; wählen Sie das Laufwerk im Assistenten erneut („Weiter“ auf seiner Laufwerksseite speichert es) oder geben Sie eines mit --drive ORDNER an</translation>
    </message>
    <message>
        <location line="+15"/>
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
        <location filename="../runner/platform_win32.cpp" line="+108"/>
        <source>--mount-table is for Linux; on Windows the drives are the drive letters</source>
        <translation>--mount-table gibt es nur unter Linux; unter Windows sind die Laufwerke die Laufwerksbuchstaben</translation>
    </message>
    <message>
        <location filename="../runner/terminal_display.cpp" line="+88"/>
        <source>could not start %1 on %2</source>
        <translation>%1 konnte für %2 nicht gestartet werden</translation>
    </message>
    <message>
        <location filename="../runner/trash_arguments.cpp" line="-21"/>
        <source>bad value for --keep: &apos;%1&apos; (%2)</source>
        <translation>ungültiger Wert für --keep: &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--restore-parents goes with --restore FILE</source>
        <translation>--restore-parents gehört zu --restore DATEI</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--restore puts back what a run to the trash moved; it goes with --restore-parents and --quiet only</source>
        <translation>--restore legt zurück, was ein Lauf in den Papierkorb verschoben hat; es passt nur zu --restore-parents und --quiet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--trash-days says what emptying the trash folders takes, and --no-default and --apply empty none; leave it out</source>
        <translation>--trash-days sagt, was das Leeren der Papierkörbe nimmt, und --no-default und --apply leeren keinen; lassen Sie es weg</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--to-trash moves what a run removes, and a listing run removes nothing; give it --level 1, 2 or 3</source>
        <translation>--to-trash verschiebt, was ein Lauf entfernt, und ein auflistender Lauf entfernt nichts; geben Sie dazu --level 1, 2 oder 3 an</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Keep list: every run keeps what the patterns in the [Keep] section of
$XDG_CONFIG_HOME/Sweepkin.ini (by default ~/.config/Sweepkin.ini) match:
Count=N, then Pattern1 to PatternN. Without a Count, the default list:
</source>
        <translation>Schutzliste: jeder Lauf schützt, worauf die Muster im Abschnitt [Keep] von
$XDG_CONFIG_HOME/Sweepkin.ini (standardmäßig ~/.config/Sweepkin.ini) passen:
Count=N, dann Pattern1 bis PatternN. Ohne Count gilt die Standardliste:
</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The wizard writes the default list there; remove a PatternN line to drop that
pattern, or set Count=0 to keep nothing.
</source>
        <translation>Der Assistent schreibt die Standardliste dorthin; entfernen Sie eine Zeile
PatternN, um dieses Muster aufzugeben, oder setzen Sie Count=0, um nichts zu
schützen.
</translation>
    </message>
    <message>
        <location filename="../runner/privileged.cpp" line="-113"/>
        <source>usage: pkexec sweepkin-run --privileged-run --drive DIR --kinds LIST --level 0-3
                           --report disabled|create [--no-default] [--server]
                           [--keep-file FILE]
</source>
        <translation>Aufruf: pkexec sweepkin-run --privileged-run --drive ORDNER --kinds LISTE --level 0-3
                            --report disabled|create [--no-default] [--server]
                            [--keep-file DATEI]
</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>a privileged run reads no settings file: give %1</source>
        <translation>ein Lauf als Administrator liest keine Einstellungsdatei: geben Sie %1 an</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the drive of a privileged run is an absolute path</source>
        <translation>das Laufwerk eines Laufs als Administrator ist ein absoluter Pfad</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a privileged run removes: what it moved to the trash would go to the administrator&apos;s trash, out of the user&apos;s reach; leave out --to-trash</source>
        <translation>ein Lauf als Administrator entfernt: was er in den Papierkorb verschöbe, käme in den Papierkorb des Administrators, außerhalb der Reichweite des Benutzers; lassen Sie --to-trash weg</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a privileged run empties no default location: they are the user&apos;s own, and the administrator&apos;s environment names the administrator&apos;s; give --no-default</source>
        <translation>ein Lauf als Administrator leert keine Standardorte: sie gehören dem Benutzer, und die Umgebung des Administrators nennt die des Administrators; geben Sie --no-default an</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a privileged run starts no viewer as the administrator; give --report create or disabled</source>
        <translation>ein Lauf als Administrator startet kein Anzeigeprogramm als Administrator; geben Sie --report create oder disabled an</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the keep file is named by an absolute path</source>
        <translation>die Schutzlisten-Datei wird mit einem absoluten Pfad angegeben</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>the keep file %1 %2</source>
        <translation>die Schutzlisten-Datei %1 %2</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>a privileged run does not take &apos;%1&apos;</source>
        <translation>ein Lauf als Administrator nimmt &apos;%1&apos; nicht an</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>started through pkexec (PKEXEC_UID is set), sweepkin-run makes only a privileged run: give %1 first</source>
        <translation>über pkexec gestartet (PKEXEC_UID ist gesetzt), macht sweepkin-run nur einen Lauf als Administrator: geben Sie zuerst %1 an</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 is made through pkexec only (PKEXEC_UID is not set)</source>
        <translation>%1 geht nur über pkexec (PKEXEC_UID ist nicht gesetzt)</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>PKEXEC_UID &apos;%1&apos; is no user of this system</source>
        <translation>PKEXEC_UID &apos;%1&apos; ist kein Benutzer dieses Systems</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>is no UTF-8</source>
        <translation>ist kein UTF-8</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>holds a NUL byte</source>
        <translation>enthält ein NUL-Byte</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>holds a carriage return (write the file with line feeds alone)</source>
        <translation>enthält einen Wagenrücklauf (schreiben Sie die Datei nur mit Zeilenvorschüben)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>line %1 of the keep file: %2</source>
        <translation>Zeile %1 der Schutzlisten-Datei: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+9"/>
        <source>is a symbolic link</source>
        <translation>ist ein symbolischer Link</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>cannot be opened: %1</source>
        <translation>lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>cannot be examined: %1</source>
        <translation>lässt sich nicht untersuchen: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>belongs to another user</source>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>may be written by others</source>
        <translation>darf von anderen beschrieben werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>is larger than %1 KiB</source>
        <translation>ist größer als %1 KiB</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+7"/>
        <source>cannot be read: %1</source>
        <translation>lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>standard input is closed; a privileged run takes its end as Cancel</source>
        <translation>die Standardeingabe ist geschlossen; ein Lauf als Administrator nimmt ihr Ende als Abbrechen</translation>
    </message>
    <message>
        <location filename="../runner/arguments.h" line="+18"/>
        <source>usage: sweepkin-run [--drive DIR] [--kinds LIST] [--level 0-3] [--preview]
                    [--default | --no-default] [--report disabled|create|view]
                    [--server] [--quiet] [--json FILE|-] [--apply FILE]
                    [--to-trash] [--trash-days N] [--cache-days N]
                    [--keep PATTERN]...
                    [--metrics FILE]
                    [--restore FILE|last [--restore-parents]]
                    [--list-drives] [--mount-table FILE] [--help] [--version]
       sweepkin-run --schedule daily|weekly|monthly [--metrics FILE]
       sweepkin-run --schedule off
</source>
        <translation>Aufruf: sweepkin-run [--drive ORDNER] [--kinds LISTE] [--level 0-3] [--preview]
                     [--default | --no-default] [--report disabled|create|view]
                     [--server] [--quiet] [--json DATEI|-] [--apply DATEI]
                     [--to-trash] [--trash-days N] [--cache-days N]
                     [--keep MUSTER]...
                     [--metrics DATEI]
                     [--restore DATEI|last [--restore-parents]]
                     [--list-drives] [--mount-table DATEI] [--help] [--version]
        sweepkin-run --schedule daily|weekly|monthly [--metrics DATEI]
        sweepkin-run --schedule off
</translation>
    </message>
</context>
<context>
    <name>Schedule</name>
    <message>
        <location filename="../runner/schedule.cpp" line="-162"/>
        <source>Sweepkin runs daily now, on %1 with the wizard&apos;s saved choices.</source>
        <translation>Sweepkin läuft jetzt täglich, auf %1 mit den gespeicherten Einstellungen des Assistenten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sweepkin runs monthly now, on %1 with the wizard&apos;s saved choices.</source>
        <translation>Sweepkin läuft jetzt monatlich, auf %1 mit den gespeicherten Einstellungen des Assistenten.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sweepkin runs weekly now, on %1 with the wizard&apos;s saved choices.</source>
        <translation>Sweepkin läuft jetzt wöchentlich, auf %1 mit den gespeicherten Einstellungen des Assistenten.</translation>
    </message>
    <message>
        <location line="+97"/>
        <source>`systemctl --user %1` failed</source>
        <translation>`systemctl --user %1` schlug fehl</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>cannot remove the units in %1: %2</source>
        <translation>die Unit-Dateien in %1 können nicht entfernt werden: %2</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Scheduled runs are off.</source>
        <translation>Geplante Läufe sind ausgeschaltet.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>--schedule goes with no other option but --mount-table and --metrics; leave out &apos;%1&apos;</source>
        <translation>--schedule geht mit keiner anderen Option als --mount-table und --metrics; lassen Sie &apos;%1&apos; weg</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>--metrics with --schedule takes the absolute path of a file, without quotes, backslashes or control characters: &apos;%1&apos;</source>
        <translation>--metrics mit --schedule nimmt den absoluten Pfad einer Datei, ohne Anführungszeichen, Backslashes oder Steuerzeichen: &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>daily, weekly, monthly or off</source>
        <translation>daily, weekly, monthly oder off</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--schedule off turns runs off; leave out --metrics</source>
        <translation>--schedule off schaltet die Läufe ab; lassen Sie --metrics weg</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>a scheduled run cleans the drive the wizard saved and no other; save one there, then schedule again</source>
        <translation>ein geplanter Lauf räumt das Laufwerk auf, das der Assistent gespeichert hat, und kein anderes; speichern Sie dort eines und planen Sie dann erneut</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>cannot tell this program&apos;s own path</source>
        <translation>der eigene Pfad dieses Programms lässt sich nicht ermitteln</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the folder of the metrics file %1 does not exist; make it, then schedule again</source>
        <translation>der Ordner der Metrikdatei %1 existiert nicht; legen Sie ihn an und planen Sie dann erneut</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>this program&apos;s path %1 holds a quote, a backslash or a control character, which systemd takes in no program&apos;s name; install it elsewhere to schedule it</source>
        <translation>der Pfad %1 dieses Programms enthält ein Anführungszeichen, einen Backslash oder ein Steuerzeichen, was systemd in keinem Programmnamen annimmt; installieren Sie es woanders, um es zu planen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no folder for the units: neither XDG_CONFIG_HOME nor HOME names one</source>
        <translation>kein Ordner für die Unit-Dateien: weder XDG_CONFIG_HOME noch HOME nennt einen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 is no unit that --schedule wrote, so it is left as it is; move it away, then try again</source>
        <translation>%1 ist keine Unit-Datei, die --schedule geschrieben hat, und bleibt daher, wie sie ist; verschieben Sie sie woandershin und versuchen Sie es dann erneut</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>systemctl could not be started, so runs cannot be scheduled; scheduling needs systemd</source>
        <translation>systemctl ließ sich nicht starten, daher können keine Läufe geplant werden; das Planen braucht systemd</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no systemd user manager answers for this user (`systemctl --user` cannot reach one), so runs cannot be scheduled. Scheduling needs a login session that runs systemd&apos;s user manager, or lingering (`loginctl enable-linger`).</source>
        <translation>für diesen Benutzer antwortet kein Benutzer-Manager von systemd (`systemctl --user` erreicht keinen), daher können keine Läufe geplant werden. Das Planen braucht eine Anmeldesitzung, in der der Benutzer-Manager von systemd läuft, oder Lingering (`loginctl enable-linger`).</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>cannot write the units into %1: %2</source>
        <translation>die Unit-Dateien können nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The units are in %1; `systemctl --user list-timers %2` shows the next run.</source>
        <translation>Die Unit-Dateien liegen in %1; `systemctl --user list-timers %2` zeigt den nächsten Lauf.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../config/settings_common.cpp" line="+9"/>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <location filename="../engine/summary.cpp" line="+396"/>
        <source>%1 old cache entries were left whole: a part of each is kept, recorded by a tool, in use or could not be examined.</source>
        <translation>%1 alte Cache-Einträge blieben ganz: ein Teil von jedem ist geschützt, laut Aufzeichnung eines Werkzeugs dessen eigen, in Gebrauch oder konnte nicht untersucht werden.</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>%1 old cache entry was left whole: a part of it is kept, recorded by a tool, in use or could not be examined.</source>
        <translation>%1 alter Cache-Eintrag blieb ganz: ein Teil davon ist geschützt, laut Aufzeichnung eines Werkzeugs dessen eigen, in Gebrauch oder konnte nicht untersucht werden.</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>%1 old cache entries were left whole: a program was using their cache.</source>
        <translation>%1 alte Cache-Einträge blieben ganz: ein Programm nutzte ihren Cache.</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>%1 old cache entry was left whole: a program was using its cache.</source>
        <translation>%1 alter Cache-Eintrag blieb ganz: ein Programm nutzte seinen Cache.</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>%1 locations</source>
        <translation>%1 Orten</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>%1 location</source>
        <translation>%1 Ort</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Cached files: %1 in %2</source>
        <translation>Zwischengespeicherte Dateien: %1 an %2</translation>
    </message>
    <message>
        <location line="-351"/>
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
        <location line="+3"/>
        <source>Report on drive %1</source>
        <translation>Bericht über Laufwerk %1</translation>
    </message>
    <message>
        <location line="+7"/>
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
        <location line="+35"/>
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
        <location line="-52"/>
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
        <location line="+55"/>
        <source>%1 entry was left alone, as the run&apos;s JSON report could not take its line: the run acts on nothing its report misses.</source>
        <translation>%1 Eintrag wurde nicht angerührt, da der JSON-Bericht des Laufs seine Zeile nicht aufnehmen konnte: Der Lauf tut nichts, was sein Bericht nicht festhält.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries were left alone, as the run&apos;s JSON report could not take their lines: the run acts on nothing its report misses.</source>
        <translation>%1 Einträge wurden nicht angerührt, da der JSON-Bericht des Laufs ihre Zeilen nicht aufnehmen konnte: Der Lauf tut nichts, was sein Bericht nicht festhält.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <location line="+77"/>
        <location line="+23"/>
        <source>%1 entry was</source>
        <translation>%1 Eintrag wurde</translation>
    </message>
    <message>
        <location line="-22"/>
        <location line="+23"/>
        <source>%1 entries were</source>
        <translation>%1 Einträge wurden</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>%1 entry in the trash was left for later: it went there less than %2 ago. A run with the default locations after %3 removes it.</source>
        <translation>%1 Eintrag im Papierkorb wurde für später liegen gelassen: er kam vor weniger als %2 hinein. Ein Lauf mit den Standardorten nach %3 entfernt ihn.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entries in the trash were left for later: they went there less than %2 ago. A run with the default locations after %3 removes the first of them.</source>
        <translation>%1 Einträge im Papierkorb wurden für später liegen gelassen: sie kamen vor weniger als %2 hinein. Ein Lauf mit den Standardorten nach %3 entfernt den ersten davon.</translation>
    </message>
    <message>
        <location line="-190"/>
        <source>The run&apos;s report could not be kept (%1): a file manager puts entries back one by one.</source>
        <translation>Der Bericht des Laufs ließ sich nicht aufbewahren (%1): ein Dateimanager legt Einträge einzeln zurück.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A file manager puts entries back one by one.</source>
        <translation>Ein Dateimanager legt Einträge einzeln zurück.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The space is freed when the trash is emptied: a later run with the default locations empties from it what went there more than %1 before.</source>
        <translation>Der Platz wird frei, wenn der Papierkorb geleert wird: ein späterer Lauf mit den Standardorten leert daraus, was vor mehr als %1 hineinkam.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+151"/>
        <source>%1 day</source>
        <translation>%1 Tag</translation>
    </message>
    <message>
        <location line="-151"/>
        <location line="+151"/>
        <source>%1 days</source>
        <translation>%1 Tagen</translation>
    </message>
    <message>
        <location line="-165"/>
        <source>The space is freed when the trash is emptied, which a later run with the default locations does.</source>
        <translation>Der Platz wird frei, wenn der Papierkorb geleert wird, was ein späterer Lauf mit den Standardorten tut.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The Recycle Bin of %1 could not be used (%2): nothing was moved to it or removed.</source>
        <translation>Der Papierkorb von %1 konnte nicht benutzt werden (%2): nichts wurde hineinverschoben oder entfernt.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The trash at %1 could not be used (%2): nothing was moved to it or removed.</source>
        <translation>Der Papierkorb unter %1 ließ sich nicht benutzen (%2): nichts wurde dorthin verschoben oder entfernt.</translation>
    </message>
    <message>
        <location line="+36"/>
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
        <location line="+4"/>
        <source>%1 on the keep list: left alone.</source>
        <translation>%1 auf der Schutzliste: nicht angerührt.</translation>
    </message>
    <message>
        <location line="-130"/>
        <location line="+131"/>
        <location line="+6"/>
        <source>%1 listed entry is</source>
        <translation>%1 aufgeführter Eintrag ist</translation>
    </message>
    <message>
        <location line="-140"/>
        <source>%1 in use (held open by a running program): a removing run leaves those.</source>
        <translation>%1 in Benutzung (von einem laufenden Programm offen gehalten): ein entfernender Lauf rührt solche nicht an.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+131"/>
        <location line="+6"/>
        <source>%1 listed entries are</source>
        <translation>%1 aufgeführte Einträge sind</translation>
    </message>
    <message>
        <location line="-46"/>
        <source>%1 moved to the trash at %2.</source>
        <translation>%1 in den Papierkorb unter %2 verschoben.</translation>
    </message>
    <message>
        <location line="-83"/>
        <source>The run&apos;s report is kept at %1: sweepkin-run --restore last puts them all back while this is the latest run to the trash (after that, sweepkin-run --restore %1 does), and a file manager puts entries back one by one.</source>
        <translation>Der Bericht des Laufs wird unter %1 aufbewahrt: sweepkin-run --restore last legt alle zurück, solange dies der letzte Lauf in den Papierkorb ist (danach tut es sweepkin-run --restore %1), und ein Dateimanager legt Einträge einzeln zurück.</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>The listing holds %1, %2 KBytes (%3) in all; %4 of them is read-only (a level 2 run keeps those).</source>
        <translation>Die Auflistung enthält %1, insgesamt %2 KByte (%3); %4 davon ist schreibgeschützt (ein Lauf mit Stufe 2 behält solche).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The listing holds %1, %2 KBytes (%3) in all; %4 of them are read-only (a level 2 run keeps those).</source>
        <translation>Die Auflistung enthält %1, insgesamt %2 KByte (%3); %4 davon sind schreibgeschützt (ein Lauf mit Stufe 2 behält solche).</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The space is freed when the Recycle Bin is emptied, which a later run with the default locations does.</source>
        <translation>Der Platz wird frei, wenn der Papierkorb geleert wird, was ein späterer Lauf mit den Standardorten tut.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The space is freed when the Recycle Bin is emptied: a later run with the default locations empties from it what went there more than %1 before.</source>
        <translation>Der Platz wird frei, wenn der Papierkorb geleert wird: ein späterer Lauf mit den Standardorten leert daraus, was vor mehr als %1 hineinkam.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 moved to the Recycle Bin of %2, which puts entries back where they were (Restore in the Recycle Bin).</source>
        <translation>%1 in den Papierkorb von %2 verschoben, der Einträge dorthin zurücklegt, wo sie waren (Wiederherstellen im Papierkorb).</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>KBytes freed as measured on the drive: about 0.</source>
        <translation>Auf dem Laufwerk gemessen freigegebene KByte: etwa 0.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>KBytes freed as measured on the drive: %1 (%2).</source>
        <translation>Auf dem Laufwerk gemessen freigegebene KByte: %1 (%2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The drive counts blocks: sparse files, hard links, files still open, reserved blocks and other programs&apos; writes make this differ from KBytes Freed.</source>
        <translation>Das Laufwerk zählt Blöcke: Dateien mit Lücken, harte Links, noch offene Dateien, reservierte Blöcke und Schreibvorgänge anderer Programme lassen den Wert von „Freigegebene KByte“ abweichen.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 not of the listing&apos;s kinds: left alone.</source>
        <translation>%1 von keiner Art der Auflistung: nicht angerührt.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 entry kept: it belongs to the installed system.</source>
        <translation>%1 Eintrag behalten: er gehört zum installierten System.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries kept: they belong to the installed system.</source>
        <translation>%1 Einträge behalten: sie gehören zum installierten System.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 entry kept: version control tracks it.</source>
        <translation>%1 Eintrag behalten: die Versionsverwaltung verfolgt ihn.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries kept: version control tracks them.</source>
        <translation>%1 Einträge behalten: die Versionsverwaltung verfolgt sie.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 entry kept: a package manager installed it.</source>
        <translation>%1 Eintrag behalten: eine Paketverwaltung hat ihn installiert.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries kept: a package manager installed them.</source>
        <translation>%1 Einträge behalten: eine Paketverwaltung hat sie installiert.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entry kept: it belongs to a database.</source>
        <translation>%1 Eintrag behalten: er gehört zu einer Datenbank.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries kept: they belong to a database.</source>
        <translation>%1 Einträge behalten: sie gehören zu einer Datenbank.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 empty file kept: it is an application&apos;s state.</source>
        <translation>%1 leere Datei behalten: sie ist der Zustand eines Programms.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 empty files kept: they are applications&apos; state.</source>
        <translation>%1 leere Dateien behalten: sie sind der Zustand von Programmen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 entry kept: the record that says whose it is could not be read.</source>
        <translation>%1 Eintrag behalten: die Aufzeichnung, die sagt, wem er gehört, konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries kept: the records that say whose they are could not be read.</source>
        <translation>%1 Einträge behalten: die Aufzeichnungen, die sagen, wem sie gehören, konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A record could not be read, so all it names was kept: %1</source>
        <translation>Eine Aufzeichnung konnte nicht gelesen werden, daher wurde alles behalten, was sie nennt: %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The plan could not be read to its end (%1); the entries after that point were left alone.</source>
        <translation>Der Plan ließ sich nicht bis zum Ende lesen (%1); die Einträge danach wurden nicht angerührt.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The drive lies in a folder kept by the pattern %1: nothing beneath it was touched.</source>
        <translation>Das Laufwerk liegt in einem Ordner, den das Muster %1 schützt: nichts darunter wurde angerührt.</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>No report log could be created; the run went on without one.</source>
        <translation>Es ließ sich kein Protokoll anlegen; der Lauf ging ohne weiter.</translation>
    </message>
    <message>
        <location line="+4"/>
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
    <name>Units</name>
    <message>
        <location filename="../engine/human_size.cpp" line="+13"/>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 GiB</source>
        <translation>%1 GiB</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 TiB</source>
        <translation>%1 TiB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 PiB</source>
        <translation>%1 PiB</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 EiB</source>
        <translation>%1 EiB</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+4"/>
        <source>.</source>
        <translation>,</translation>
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
        <location filename="../config/page_texts.cpp" line="-154"/>
        <source>Welcome to Sweepkin Version %1!

Sweepkin is a program specially designed to help you in the task of maintaining your hard disk.

It has the ability to easily remove your temporary, unneeded and installation files.

Next you will be asked for the drive to clean and for the options you want to use.

We encourage you to run Sweepkin at least once a week in order to keep your system performing well and avoid the slowdown that an excess of unneeded files on your hard disk brings.</source>
        <translation>Willkommen bei Sweepkin Version %1!

Sweepkin ist ein Programm, das Ihnen hilft, Ihre Festplatte in Ordnung zu halten.

Es entfernt mühelos temporäre, unnötige und Installationsdateien.

Als Nächstes wählen Sie das Laufwerk und die Optionen, die Sie verwenden möchten.

Lassen Sie Sweepkin mindestens einmal in der Woche laufen: So bleibt Ihr System schnell, und überflüssige Dateien bremsen Ihre Festplatte nicht aus.</translation>
    </message>
    <message>
        <location line="+15"/>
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
        <location line="+2"/>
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
    <message>
        <location filename="../app/command_line.cpp" line="+19"/>
        <source>sweepkin: unknown argument &apos;%1&apos;; sweepkin takes only --help and --version (see sweepkin --help)</source>
        <translation>sweepkin: unbekanntes Argument &apos;%1&apos;; sweepkin kennt nur --help und --version (siehe sweepkin --help)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Usage: sweepkin [--help] [--version]
Frees space on one drive by removing junk files: a wizard asks for the drive,
the kinds of files (temporary, unneeded, installation files), how aggressive the
run may be (level 0 only lists what would go) and what becomes of its report
log, then walks the drive with a progress bar and Cancel and shows a summary.
Its choices are kept in Sweepkin.ini in $XDG_CONFIG_HOME (by default ~/.config).

  -h, --help     show this help and exit
      --version  show the version and exit

sweepkin-run does the same from a terminal or a timer; see sweepkin-run --help.
</source>
        <translation>Aufruf: sweepkin [--help] [--version]
Gibt Platz auf einem Laufwerk frei, indem überflüssige Dateien entfernt werden:
Ein Assistent fragt nach dem Laufwerk, den Dateiarten (temporäre, unnötige und
Installationsdateien), wie gründlich der Lauf sein darf (Stufe 0 listet nur auf,
was ginge) und was aus seinem Protokoll wird, durchläuft dann das Laufwerk mit
Fortschrittsbalken und Abbrechen und zeigt eine Zusammenfassung.
Seine Auswahl steht in Sweepkin.ini in $XDG_CONFIG_HOME (sonst ~/.config).

  -h, --help     diese Hilfe zeigen und beenden
      --version  die Version zeigen und beenden

sweepkin-run tut dasselbe vom Terminal oder per Timer; siehe sweepkin-run --help.
</translation>
    </message>
</context>
<context>
    <name>WizardPage</name>
    <message>
        <location filename="../pages/wizard_page.cpp" line="+48"/>
        <source>Sweepkin&apos;s picture (decoration)</source>
        <translation>Bild von Sweepkin (Dekoration)</translation>
    </message>
</context>
</TS>
