@echo off
rem Runs tombnoveles.exe, which stands in the same folder as this script,
rem in this window, then waits for a key, so that a double click leaves the
rem results on screen; ends with the program's exit status. tombnoveles.exe
rem itself ends at once, as scripts expect. The program is found by this
rem script's own folder, whatever the working folder (Run as administrator
rem starts in System32) and whatever the folder's name. Where it is not
rem there, the script was started from inside the zip, which Explorer shows
rem like a folder but runs each file of alone: it says to extract the zip.
rem Only ASCII here: cmd reads this file in the console's code page.
rem The folder's name may hold any character that Windows allows. No
rem delayed expansion (setlocal EnableDelayedExpansion), which would take a
rem ! in it for a variable's. A % in it is safe too: cmd expands %~dp0 once,
rem as it reads the line, and never expands again what an expansion gave
rem (which Wine's cmd does, so a % cannot be tried under Wine).
setlocal
if not exist "%~dp0tombnoveles.exe" goto alone
"%~dp0tombnoveles.exe" %*
set status=%ERRORLEVEL%
pause
exit /b %status%

:alone
echo A tombnoveles.exe nincs ebben a mappaban. Eloszor bontsd ki a zip-fajlt!
echo Kattints jobb gombbal a zip-fajlra, valaszd az "Osszes kibontasa..." parancsot,
echo kattints a "Kibontas" gombra, majd a kibontott mappaban inditsd el
echo a START-tombnoveles.cmd fajlt. Ha mar kibontottad, es megis ezt latod, a
echo tombnoveles.exe-t egy viruskereso vehette el: ujabb kibontas nem segit,
echo nezd meg a viruskereso karantenjat.
echo.
echo tombnoveles.exe is not in this folder. Extract the zip first!
echo Right-click the zip, choose "Extract All...", click "Extract", then start
echo START-tombnoveles.cmd in the extracted folder. If you did extract it and
echo still see this, an antivirus may have taken tombnoveles.exe away:
echo extracting again will not help, look in the antivirus's quarantine.
echo.
pause
exit /b 1
