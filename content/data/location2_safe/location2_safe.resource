<?xml version="1.0" encoding="UTF-8"?>
<!-- The wall safe up close: its symbol dial; opened, the door swung back. A
     click beside it closes the close-up. -->
<resources>
	<resource name="location2_safe" type="scene_resource">
		<geometry name="inside" model="location2_safe" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="dial" model="safe_dial" tooltip="true" local="1.0 0 0 0 1.0 0 0 0 1 450 380 20"/>
		<geometry name="open" model="location2_safe_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
	</resource>
</resources>
