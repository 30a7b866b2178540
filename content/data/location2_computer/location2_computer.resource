<?xml version="1.0" encoding="UTF-8"?>
<!-- The computer up close: its screen asks for the password. A click beside it closes the close-up. -->
<resources>
	<resource name="location2_computer" type="scene_resource">
		<geometry name="inside" model="location2_computer" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="screen" model="computer_screen" tooltip="true" local="0.54 0 0 0 0.54 0 0 0 1 297 257 20"/>
	</resource>
</resources>
